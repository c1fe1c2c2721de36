#!/usr/bin/env python3
"""Writes the fuzz target's seed corpus into tests/fuzz/corpus (run from anywhere).

A seed is laid out as the target reads it: standard input and the test data as strings
ended by a backslash and another byte (a backslash inside is doubled), then the answer, then
four bytes read from the end: the read size, the fault code's index, the faulted request and
the flags (bit 0: output on a device; bit 1: control line "d a"; bits 2-4: 4 fail, 5 short,
6 empty read, 7 user break; bit 5: judged as the adapters judge, a lone LF ending a line;
bit 6: the test data a mixed graph made of the bytes before those four, read from the end).
"""
import pathlib

HERE = pathlib.Path(__file__).resolve().parent
EXAMPLES = HERE.parent.parent / "examples"


def escaped(text: bytes) -> bytes:
    return text.replace(b"\\", b"\\\\") + b"\\x"


def seed(data: bytes, answer: bytes, stdin: bytes = b"", device=False, control=True,
         fault=0, request=1, code=3, max_read=0, adapter=False, graph: bytes = b"") -> bytes:
    flags = ((1 if device else 0) | (2 if control else 0) | (fault << 2) |
             (32 if adapter else 0) | (64 if graph else 0))
    body = answer + graph if graph else escaped(data) + answer
    return escaped(stdin) + body + bytes([max_read, code, request - 1, flags])


def crlf(*lines: str) -> bytes:
    return "".join(line + "\r\n" for line in lines).encode()


def main() -> None:
    square = (EXAMPLES / "square.dat").read_bytes()
    bridge = (EXAMPLES / "bridge.dat").read_bytes()
    ring = crlf("210 210 16", *[f"{v} {v % 210 + 1}" for v in range(1, 211) if v % 13],
                *[f"{v % 210 + 1} {v}" for v in range(13, 209, 13)])
    seeds = {
        "square_accepted": seed(square, b"00\r\n"),
        "square_rejected_device": seed(square, b"10\r\n", device=True),
        "square_no_way": seed(square, b"No way\r\n"),
        "bridge_no_way": seed(bridge, b"No way\r\n"),
        "ring_only_ones": seed(ring, b"No way\r\n"),
        "ring_orientation": seed(ring, b"1" * 16 + b"\r\n"),
        "malformed_answer": seed(square, b"0x\r\n"),
        "lone_lf": seed(b"4 5 2\n1 2\n2 3\n3 4\n4 1\n1 3\n", b"00\n"),
        "truncated": seed(b"4 5 2\r\n1 2\r\n", b"00"),
        "marker": seed(b"2 2 0\r\n1 2\r\n\x1a2 1\r\n", b"No way\x1a"),
        "numbers": seed(crlf("$4 +5 $2", "1 2 3", "$2", "3", "3 4", "4 1", "1 3"), b"01"),
        "bad_number": seed(crlf("4 5 2x"), b"00"),
        "out_of_limits": seed(crlf("211 0 0"), b""),
        "stdin_names": seed(b"", b"No way", stdin=b"  a   \r\n" + bridge, control=False),
        "stdin_everything": seed(b"", b"", stdin=b"\r\n" + crlf("1 0 0"), control=False),
        "split_reads": seed(square, b"00\r\n", max_read=1),
        "fault_fail": seed(square, b"00\r\n", fault=4, request=3, code=4),
        "fault_short": seed(square, b"00\r\n", fault=5, request=5, device=True),
        "fault_empty": seed(square, b"00\r\n", fault=6, request=2),
        "fault_break": seed(square, b"No way\r\n", fault=7, request=4),
        "adapter_lf": seed(b"4 5 2\n1 2\n2 3\n3 4\n4 1\n1 3\n", b"00\n", adapter=True),
        "adapter_no_way": seed(bridge, b"No way\n", adapter=True),
        "adapter_refused": seed(crlf("3 1 0", "0 5"), b"0", adapter=True),
        "adapter_large_ring": seed(
            ("300 300 300\n" + "".join(f"{v} {v % 300 + 1}\n" for v in range(1, 301))).encode(),
            b"No way\n", adapter=True),
        "large_graph_dense": seed(b"", b"No way\n", adapter=True, graph=bytes(range(7, 250, 3))),
        "large_graph_sparse": seed(b"", b"0" * 20 + b"\n", adapter=True,
                                   graph=bytes([5, 17, 200, 3, 9, 1] * 12)),
        "adapter_answer_fails": seed(square, b"10", adapter=True, fault=4, request=3, code=5),
    }
    corpus = HERE / "corpus"
    corpus.mkdir(exist_ok=True)
    for name, content in seeds.items():
        (corpus / name).write_bytes(content)


if __name__ == "__main__":
    main()
