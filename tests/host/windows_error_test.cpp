// The Windows host's error table, through its mapping function (plain code, checked here on
// any host).
#include "host/windows_error.h"

#include <gtest/gtest.h>

namespace {

using host::CodeForWindowsError;
using host::Request;

// Catches a Windows error mapped onto the wrong code: the DOS numbers kept, names and paths
// "path not found", a full disk 101, the critical errors shifted by 19, the rest 5.
TEST(CodeForWindowsError, Table) {
  struct Case {
    std::uint32_t error;
    Request request;
    host::IoCode code;
  };
  const Case cases[] = {
      {2, Request::Open, 2},     {3, Request::Open, 3},     {4, Request::Open, 4},
      {5, Request::Open, 5},     {6, Request::Read, 6},     {6, Request::Close, 6},
      {123, Request::Open, 3},   {206, Request::Open, 3},   {161, Request::Open, 3},
      {32, Request::Open, 5},    {33, Request::Read, 5},    {112, Request::Write, 101},
      {39, Request::Write, 101}, {19, Request::Write, 150}, {21, Request::Open, 152},
      {29, Request::Write, 160}, {30, Request::Read, 161},  {31, Request::Close, 162},
      {109, Request::Write, 5},  {232, Request::Write, 5},  {87, Request::Read, 5},
      {1, Request::Open, 5},     {18, Request::Open, 5},    {32, Request::Close, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CodeForWindowsError(c.error, c.request), c.code) << c.error;
  }
}

}  // namespace
