// The host on Windows. Nothing else in the program includes a system header.
//
// Windows descends from the DOS the protocol comes from: its file errors are the DOS numbers
// and its critical device errors DOS's shifted by 19 (windows_error.cpp). The user break is a
// console control handler, which runs on a thread of its own: it notes the break and cancels
// the main thread's waiting request, again until the main thread has seen it, so a break that
// comes just before a request starts to wait still ends the wait.
#define WIN32_LEAN_AND_MEAN
#include "host/windows_host.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "host/system_host.h"
#include "host/windows_error.h"

namespace host {
namespace {

volatile LONG break_arrived = 0;
volatile LONG break_seen = 0;
HANDLE main_thread = nullptr;

BOOL WINAPI NoteUserBreak(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  InterlockedExchange(&break_arrived, 1);
  // A request that had not yet begun to wait when the break came is cancelled on a later
  // round; one that never waits sees the flag at its next look.
  for (int round = 0; round < 200 && InterlockedCompareExchange(&break_seen, 0, 0) == 0; ++round) {
    if (main_thread != nullptr) CancelSynchronousIo(main_thread);
    Sleep(5);
  }
  return TRUE;
}

bool TakeUserBreak() {
  if (InterlockedExchange(&break_arrived, 0) == 0) return false;
  InterlockedExchange(&break_seen, 1);
  return true;
}

std::wstring Wide(const char* utf8) {
  int size = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  if (size <= 0) return std::wstring();
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide.data(), size);
  wide.resize(static_cast<std::size_t>(size - 1));
  return wide;
}

std::string Utf8(const wchar_t* wide) {
  int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return std::string();
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
  text.resize(static_cast<std::size_t>(size - 1));
  return text;
}

constexpr int FirstFile = 3;

}  // namespace

WindowsHost::WindowsHost(NameEncoding names) : names_(names) {}

void* WindowsHost::SystemHandle(int handle) const {
  switch (handle) {
    case 0:
      return GetStdHandle(STD_INPUT_HANDLE);
    case 1:
      return GetStdHandle(STD_OUTPUT_HANDLE);
    case 2:
      return GetStdHandle(STD_ERROR_HANDLE);
    default:
      break;
  }
  int slot = handle - FirstFile;
  return slot >= 0 && slot < MaxOpenFiles ? files_[slot] : nullptr;
}

OpenReply WindowsHost::Open(const char* name, bool for_writing) {
  OpenReply reply;
  if (EndedByBreak(TakeUserBreak(), reply)) return reply;
  int slot = 0;
  while (slot < MaxOpenFiles && files_[slot] != nullptr) ++slot;
  if (slot == MaxOpenFiles) {
    reply.code = Code::TooManyOpenFiles;
    return reply;
  }
  // Read-only and never creating for reading; sharing everything, as DOS asks for nothing.
  DWORD access = for_writing ? GENERIC_WRITE : GENERIC_READ;
  DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  DWORD disposition = for_writing ? CREATE_ALWAYS : OPEN_EXISTING;
  HANDLE file =
      names_ == NameEncoding::Utf8
          ? CreateFileW(Wide(name).c_str(), access, share, nullptr, disposition,
                        FILE_ATTRIBUTE_NORMAL, nullptr)
          : CreateFileA(name, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // A directory fails with "access denied" here, as DOS refuses it.
    DWORD error = GetLastError();
    reply.code = CodeForWindowsError(error, Request::Open);
    reply.absent = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    return reply;
  }
  files_[slot] = file;
  reply.handle = FirstFile + slot;
  reply.regular_file = GetFileType(file) == FILE_TYPE_DISK;
  return reply;
}

OpenReply WindowsHost::OpenForReading(const char* name) {
  return Open(name, false);
}

OpenReply WindowsHost::CreateForWriting(const char* name, LinkRule links) {
  if (links == LinkRule::Refuse) {
    // A link (a reparse point) at the name is refused rather than followed to its target.
    DWORD attributes = names_ == NameEncoding::Utf8 ? GetFileAttributesW(Wide(name).c_str())
                                                    : GetFileAttributesA(name);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
      OpenReply reply;
      reply.code = Code::AccessDenied;
      reply.refused_link = true;
      return reply;
    }
  }
  return Open(name, true);
}

Reply WindowsHost::Remove(const char* name) {
  Reply reply;
  BOOL removed = names_ == NameEncoding::Utf8 ? DeleteFileW(Wide(name).c_str()) : DeleteFileA(name);
  if (!removed) reply.code = CodeForWindowsError(GetLastError(), Request::Open);
  return reply;
}

TransferReply WindowsHost::Read(int handle, std::uint8_t* buffer, std::size_t size) {
  TransferReply reply;
  if (EndedByBreak(TakeUserBreak(), reply)) return reply;
  HANDLE system = SystemHandle(handle);
  DWORD count = 0;
  if (ReadFile(system, buffer, static_cast<DWORD>(size), &count, nullptr)) {
    reply.count = count;
    return reply;
  }
  DWORD error = GetLastError();
  if (EndedByBreak(error == ERROR_OPERATION_ABORTED && TakeUserBreak(), reply)) return reply;
  // The writer of a pipe went away, or the file ended: the end of input, no failure.
  if (error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE) return reply;
  reply.code = CodeForWindowsError(error, Request::Read);
  return reply;
}

TransferReply WindowsHost::Write(int handle, const std::uint8_t* bytes, std::size_t size) {
  TransferReply reply;
  HANDLE system = SystemHandle(handle);
  while (reply.count < size) {
    if (EndedByBreak(TakeUserBreak(), reply)) return reply;
    DWORD count = 0;
    if (!WriteFile(system, bytes + reply.count, static_cast<DWORD>(size - reply.count), &count,
                   nullptr)) {
      DWORD error = GetLastError();
      if (!EndedByBreak(error == ERROR_OPERATION_ABORTED && TakeUserBreak(), reply)) {
        reply.code = CodeForWindowsError(error, Request::Write);
      }
      return reply;
    }
    if (count == 0) return reply;  // no progress: the caller sees a short write
    reply.count += count;
  }
  return reply;
}

Reply WindowsHost::Close(int handle) {
  Reply reply;
  if (EndedByBreak(TakeUserBreak(), reply)) return reply;
  int slot = handle - FirstFile;
  // The standard handles are never closed: they belong to whoever started the program.
  if (slot < 0 || slot >= MaxOpenFiles || files_[slot] == nullptr) {
    reply.code = Code::InvalidHandle;
    return reply;
  }
  HANDLE file = files_[slot];
  files_[slot] = nullptr;
  if (!CloseHandle(file)) reply.code = CodeForWindowsError(GetLastError(), Request::Close);
  return reply;
}

DeviceKind WindowsHost::QueryDevice(int handle) {
  return GetFileType(SystemHandle(handle)) == FILE_TYPE_CHAR ? DeviceKind::Character
                                                             : DeviceKind::File;
}

std::int64_t WindowsHost::FileSize(int handle) {
  HANDLE system = SystemHandle(handle);
  LARGE_INTEGER size;
  if (GetFileType(system) != FILE_TYPE_DISK || !GetFileSizeEx(system, &size)) return -1;
  return static_cast<std::int64_t>(size.QuadPart);
}

namespace {

// One command line, each argument quoted as the C runtime splits them back.
std::wstring CommandLine(const std::vector<std::string>& arguments) {
  std::wstring line;
  for (const std::string& argument : arguments) {
    if (!line.empty()) line += L' ';
    line += L'"';
    std::size_t backslashes = 0;
    for (wchar_t c : Wide(argument.c_str())) {
      if (c == L'\\') {
        ++backslashes;
      } else {
        if (c == L'"') line.append(backslashes + 1, L'\\');
        backslashes = 0;
      }
      line += c;
    }
    line.append(backslashes, L'\\');
    line += L'"';
  }
  return line;
}

// Writes all of `input` to `handle`, then closes it: the end of the program's input.
void Feed(HANDLE handle, const std::string& input) {
  for (std::size_t sent = 0; sent < input.size();) {
    DWORD count = 0;
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(input.size() - sent, 1 << 20));
    if (!WriteFile(handle, input.data() + sent, chunk, &count, nullptr) || count == 0) break;
    sent += count;
  }
  CloseHandle(handle);
}

}  // namespace

namespace {

// A program started in a job of its own, with the ends of its two pipes this side keeps.
struct StartedProgram {
  PROCESS_INFORMATION process = {};
  HANDLE job = nullptr;
  HANDLE in_write = nullptr;  // its standard input
  HANDLE out_read = nullptr;  // its standard output (and error, where kept)
};

// Starts the program suspended, in a job of its own, so that it is in the job before it can
// start anything (a time-out ends it and whatever it started), with the job's commit limit and
// the processor asked for, and lets it go. False, with the run's fault or why it was not started
// said, where it cannot be had.
bool StartInJob(const std::vector<std::string>& arguments, const ProgramLimits& limits,
                ProgramRun& run, StartedProgram& started) {
  std::wstring line = CommandLine(arguments);
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE in_read = nullptr, out_write = nullptr;
  if (!CreatePipe(&in_read, &started.in_write, &inherit, 0)) {
    run.fault = "no pipe for the program: Windows error " + std::to_string(GetLastError());
    return false;
  }
  if (!CreatePipe(&started.out_read, &out_write, &inherit, 0)) {
    run.fault = "no pipe for the program: Windows error " + std::to_string(GetLastError());
    CloseHandle(in_read);
    CloseHandle(started.in_write);
    return false;
  }
  SetHandleInformation(started.in_write, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(started.out_read, HANDLE_FLAG_INHERIT, 0);
  HANDLE null =
      CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in_read;
  startup.hStdOutput = out_write;
  startup.hStdError = limits.keep_errors ? out_write : null;
  started.job = CreateJobObjectW(nullptr, nullptr);
  run.started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED,
                               nullptr, nullptr, &startup, &started.process) != 0;
  if (!run.started) run.why_not_started = "Windows error " + std::to_string(GetLastError());
  CloseHandle(in_read);
  CloseHandle(out_write);
  if (null != INVALID_HANDLE_VALUE) CloseHandle(null);
  if (!run.started) {
    CloseHandle(started.in_write);
    CloseHandle(started.out_read);
    if (started.job != nullptr) CloseHandle(started.job);
    return false;
  }
  if (started.job != nullptr) {
    // The job's commit limit: an allocation past it fails in the program itself. Closing the
    // job's last handle (this process ending in any way) ends everything in it.
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION memory = {};
    memory.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (limits.memory_limit_bytes > 0) {
      memory.BasicLimitInformation.LimitFlags |= JOB_OBJECT_LIMIT_JOB_MEMORY;
      memory.JobMemoryLimit = static_cast<SIZE_T>(limits.memory_limit_bytes);
    }
    SetInformationJobObject(started.job, JobObjectExtendedLimitInformation, &memory, sizeof memory);
    AssignProcessToJobObject(started.job, started.process.hProcess);
  }
  if (limits.core >= 0 && limits.core < 64) {
    SetProcessAffinityMask(started.process.hProcess, DWORD_PTR{1} << limits.core);
  }
  ResumeThread(started.process.hThread);
  return true;
}

// Ends everything the job holds, and the program itself where it has no job.
void EndAll(const StartedProgram& started) {
  if (started.job != nullptr) TerminateJobObject(started.job, 1);
  TerminateProcess(started.process.hProcess, 1);
}

// The program's output up to the limit; past it nothing more is kept, and the program is
// stopped.
void Collect(const StartedProgram& started, const ProgramLimits& limits, ProgramRun& run) {
  char block[65536];
  DWORD count = 0;
  while (ReadFile(started.out_read, block, sizeof block, &count, nullptr) && count > 0) {
    std::size_t room = limits.output_limit - run.output.size();
    run.output.append(block, std::min<std::size_t>(room, count));
    if (count > room) {
      run.output_overflow = true;
      EndAll(started);
      break;
    }
  }
}

// What the run used: its CPU time (the job's account, which covers every process it held, the
// ones the program started too), its peak memory, and its ending.
void Account(const StartedProgram& started, const ProgramLimits& limits, ProgramRun& run) {
  DWORD status = 0;
  GetExitCodeProcess(started.process.hProcess, &status);
  FILETIME created, ended, kernel, user;
  if (GetProcessTimes(started.process.hProcess, &created, &ended, &kernel, &user)) {
    auto seconds = [](const FILETIME& time) {
      return static_cast<double>((static_cast<unsigned long long>(time.dwHighDateTime) << 32) |
                                 time.dwLowDateTime) /
             1e7;
    };
    run.cpu_seconds = seconds(kernel) + seconds(user);
  }
  JOBOBJECT_BASIC_ACCOUNTING_INFORMATION account = {};
  if (started.job != nullptr &&
      QueryInformationJobObject(started.job, JobObjectBasicAccountingInformation, &account,
                                sizeof account, nullptr)) {
    run.cpu_seconds =
        static_cast<double>(account.TotalUserTime.QuadPart + account.TotalKernelTime.QuadPart) /
        1e7;
  }
  if (started.job != nullptr) {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION used = {};
    if (QueryInformationJobObject(started.job, JobObjectExtendedLimitInformation, &used,
                                  sizeof used, nullptr)) {
      run.peak_memory_bytes = used.PeakJobMemoryUsed;
    }
  }
  // A program that failed at its commit limit ran out of the memory it was given.
  run.memory_exceeded = limits.memory_limit_bytes > 0 && status != 0 && !run.timed_out &&
                        run.peak_memory_bytes >= limits.memory_limit_bytes / 10 * 9;
  if (run.output_overflow) run.timed_out = false;
  if (!run.timed_out && !run.output_overflow && !run.interrupted) {
    run.status = static_cast<int>(status);
  }
}

}  // namespace

// The run in its steps: started in a job, fed and collected at once (so that neither end waits
// on the other) while it is waited on to its time, ended with all it started, and accounted.
ProgramRun WindowsHost::RunCaptured(const std::vector<std::string>& arguments,
                                    const std::string& input, const ProgramLimits& limits) {
  ProgramRun run;
  if (arguments.empty()) return run;
  const auto started_at = std::chrono::steady_clock::now();
  if (StopSignal() != 0) {
    run.interrupted = true;
    return run;
  }
  StartedProgram started;
  if (!StartInJob(arguments, limits, run, started)) return run;
  std::thread feeder(Feed, started.in_write, std::cref(input));
  std::thread collector([&] { Collect(started, limits, run); });
  // Waited on in slices, so that a stop signal ends the run within a tenth of a second.
  const auto deadline = started_at + std::chrono::milliseconds(limits.time_limit_ms);
  DWORD waited = WAIT_TIMEOUT;
  while (waited == WAIT_TIMEOUT && std::chrono::steady_clock::now() < deadline &&
         StopSignal() == 0) {
    waited = WaitForSingleObject(started.process.hProcess, 100);
  }
  if (waited == WAIT_TIMEOUT) {
    run.interrupted = StopSignal() != 0;
    run.timed_out = !run.interrupted;
    EndAll(started);
    WaitForSingleObject(started.process.hProcess, INFINITE);
  }
  // Whatever it started may hold the output open: with the program ended, the job goes too.
  if (started.job != nullptr) TerminateJobObject(started.job, 1);
  feeder.join();
  collector.join();
  CloseHandle(started.out_read);
  run.wall_seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started_at).count();
  Account(started, limits, run);
  CloseHandle(started.process.hProcess);
  CloseHandle(started.process.hThread);
  if (started.job != nullptr) CloseHandle(started.job);
  return run;
}

bool WindowsHost::MakeFolder(const char* path) {
  std::wstring wide = Wide(path);
  if (CreateDirectoryW(wide.c_str(), nullptr)) return true;
  DWORD attributes = GetFileAttributesW(wide.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool WindowsHost::RemoveFile(const char* path) {
  return DeleteFileW(Wide(path).c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND;
}

bool WindowsHost::CopyRegularFile(const char* from, const char* to) {
  // Windows keeps no mode to copy: a program is one by its name.
  DWORD kind = GetFileAttributesW(Wide(to).c_str());
  if (kind != INVALID_FILE_ATTRIBUTES && (kind & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return false;
  if (CopyFileW(Wide(from).c_str(), Wide(to).c_str(), FALSE)) return true;
  DeleteFileW(Wide(to).c_str());
  return false;
}

bool WindowsHost::ListFolder(const char* path, std::vector<Entry>& entries) {
  entries.clear();
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(Wide((std::string(path) + "\\*").c_str()).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  do {
    std::wstring wide = found.cFileName;
    if (wide == L"." || wide == L"..") continue;
    int size = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string name(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, name.data(), size, nullptr, nullptr);
    bool folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    bool link = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    entries.push_back(
        {name, folder, !folder && (found.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) == 0, link});
  } while (FindNextFileW(search, &found));
  // The end of a listing is "no more files"; anything else cut it short.
  bool whole = GetLastError() == ERROR_NO_MORE_FILES;
  FindClose(search);
  if (!whole) return false;
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return true;
}

bool WindowsHost::MakeTemporaryFolder(std::string& path) {
  wchar_t base[MAX_PATH + 1];
  DWORD length = GetTempPathW(MAX_PATH + 1, base);
  if (length == 0 || length > MAX_PATH) return false;
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    std::string name = "verdict-" + std::to_string(GetCurrentProcessId()) + "-" +
                       std::to_string(GetTickCount64() + attempt);
    std::wstring full = std::wstring(base) + Wide(name.c_str());
    if (CreateDirectoryW(full.c_str(), nullptr)) {
      int size = WideCharToMultiByte(CP_UTF8, 0, full.c_str(), -1, nullptr, 0, nullptr, nullptr);
      path.assign(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
      WideCharToMultiByte(CP_UTF8, 0, full.c_str(), -1, path.data(), size, nullptr, nullptr);
      return true;
    }
  }
  return false;
}

bool WindowsHost::RemoveTree(const char* path) {
  std::wstring wide = Wide(path);
  DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return GetLastError() == ERROR_FILE_NOT_FOUND;
  // A reparse point is removed itself, never entered.
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return DeleteFileW(wide.c_str()) != 0;
  bool removed = true;
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    std::vector<Entry> entries;
    ListFolder(path, entries);
    for (const Entry& entry : entries) {
      removed = RemoveTree((std::string(path) + "\\" + entry.name).c_str()) && removed;
    }
  }
  return RemoveDirectoryW(wide.c_str()) != 0 && removed;
}

std::string WindowsHost::AbsolutePath(const std::string& path) {
  if (path.empty()) return path;
  if (names_ == NameEncoding::Utf8) {
    std::wstring wide = Wide(path.c_str());
    DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0) return path;
    std::wstring full(size, L'\0');
    DWORD written = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
    if (written == 0 || written >= size) return path;
    full.resize(written);
    int bytes = WideCharToMultiByte(CP_UTF8, 0, full.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return path;
    std::string text(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, full.c_str(), -1, text.data(), bytes, nullptr, nullptr);
    text.resize(static_cast<std::size_t>(bytes) - 1);
    return text;
  }
  DWORD size = GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return path;
  std::string full(size, '\0');
  DWORD written = GetFullPathNameA(path.c_str(), size, full.data(), nullptr);
  if (written == 0 || written >= size) return path;
  full.resize(written);
  return full;
}

std::string WindowsHost::QuoteForShell(const std::string& word) {
  bool plain = !word.empty() && word.find_first_of(" \t\"&|<>^%()!") == std::string::npos;
  if (plain) return word;
  // The console's quotes: inside them only the quote itself needs doubling.
  std::string quoted = "\"";
  for (char c : word) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

int WindowsHost::TerminalColumns(int handle) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(SystemHandle(handle), &info)) return 0;
  return info.srWindow.Right - info.srWindow.Left + 1;
}

namespace {

// The console's stop (Ctrl-C, Ctrl-Break, its window closed) while the kit's runs go on.
volatile LONG stop_arrived = 0;

BOOL WINAPI NoteStop(DWORD event) {
  InterlockedCompareExchange(&stop_arrived, static_cast<LONG>(event) + 1, 0);
  return TRUE;
}

}  // namespace

bool WindowsHost::CanContain(std::string& why_not) {
  why_not = "no sandbox engine on Windows (each run is a job of its own)";
  return false;
}

std::vector<int> WindowsHost::Processors() {
  std::vector<int> processors;
  DWORD_PTR own = 0, system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &own, &system)) {
    for (int cpu = 0; cpu < 64; ++cpu) {
      if ((own >> cpu) & 1) processors.push_back(cpu);
    }
  }
  if (processors.empty()) processors.push_back(-1);
  return processors;
}

void WindowsHost::StopRunsOnSignals() {
  SetConsoleCtrlHandler(NoteStop, TRUE);
}

// Named as POSIX names its signals, so that the callers' statuses are the same everywhere:
// Ctrl-C an interrupt (2), Ctrl-Break and the rest a termination (15).
int WindowsHost::StopSignal() {
  LONG event = stop_arrived;
  if (event == 0) return 0;
  return event - 1 == CTRL_C_EVENT ? 2 : 15;
}

Reply WindowsHost::LookForBreak() {
  Reply reply;
  EndedByBreak(TakeUserBreak(), reply);
  return reply;
}

void WindowsHost::WriteConsoleByte(std::uint8_t byte) {
  DWORD count = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), &byte, 1, &count, nullptr);
}

void WindowsHost::TakeOverUserBreak() {
  InterlockedExchange(&break_arrived, 0);
  InterlockedExchange(&break_seen, 0);
  if (main_thread == nullptr) {
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &main_thread, 0,
                    FALSE, DUPLICATE_SAME_ACCESS);
  }
  SetConsoleCtrlHandler(NoteUserBreak, TRUE);
}

void WindowsHost::RestoreUserBreak() {
  SetConsoleCtrlHandler(NoteUserBreak, FALSE);
  // The run is over: a break it did not act on must not end a request of what runs next.
  InterlockedExchange(&break_seen, 1);
  InterlockedExchange(&break_arrived, 0);
}

void WindowsHost::ExitProcess(int status) {
  std::exit(status);
}

Arguments::Arguments(int& argc, char**& argv) {
  // The shell library is loaded only here, by the programs that take file names as arguments:
  // linked into every program it would cost each start of verdict tens of milliseconds.
  using SplitCommandLine = LPWSTR*(WINAPI*)(LPCWSTR, int*);
  SplitCommandLine split = nullptr;
  if (HMODULE shell = LoadLibraryW(L"shell32.dll"); shell != nullptr) {
    FARPROC found = GetProcAddress(shell, "CommandLineToArgvW");
    static_assert(sizeof found == sizeof split);
    std::memcpy(&split, &found, sizeof split);
  }
  int count = 0;
  LPWSTR* wide = split != nullptr ? split(GetCommandLineW(), &count) : nullptr;
  if (wide == nullptr) {
    strings_.assign(argv, argv + argc);
  } else {
    for (int i = 0; i < count; ++i) strings_.push_back(Utf8(wide[i]));
    LocalFree(wide);
  }
  for (std::string& argument : strings_) pointers_.push_back(argument.data());
  pointers_.push_back(nullptr);
  argc = static_cast<int>(strings_.size());
  argv = pointers_.data();
}

}  // namespace host
