// The arc matrix's bulk transposition.
#include "verdict/arc_matrix.h"

namespace verdict {
namespace {

// Transposes a 64 x 64 bit matrix in place, bit c of word r being the cell (r, c): the
// off-diagonal halves swap, then the quarters within each half, and so on down to single bits.
void Transpose64(std::uint64_t block[64]) {
  std::uint64_t mask = 0x00000000FFFFFFFFu;
  for (int width = 32; width != 0; width >>= 1, mask ^= mask << width) {
    for (int k = 0; k < 64; k = ((k | width) + 1) & ~width) {
      std::uint64_t swap = ((block[k] >> width) ^ block[k | width]) & mask;
      block[k] ^= swap << width;
      block[k | width] ^= swap;
    }
  }
}

}  // namespace

void ArcMatrix::FillColumnsFromRows() {
  for (int block_row = 0; block_row < VertexSetWords; ++block_row) {
    for (int block_column = 0; block_column < VertexSetWords; ++block_column) {
      std::uint64_t block[64];
      for (int r = 0; r < 64; ++r) {
        int row = 64 * block_row + r;
        block[r] = row < MaxVertices ? rows[row].words[block_column] : 0;
      }
      Transpose64(block);
      for (int c = 0; c < 64; ++c) {
        int column = 64 * block_column + c;
        if (column < MaxVertices) columns[column].words[block_row] = block[c];
      }
    }
  }
}

}  // namespace verdict
