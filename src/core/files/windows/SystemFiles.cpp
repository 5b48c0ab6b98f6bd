// The set writer's system calls on Windows: CreateFileW, FlushFileBuffers,
// MoveFileExW, CreateHardLinkW. Paths are wide strings throughout.
#include "files/SystemFiles.h"

#include <windows.h>

#include <string>

namespace qv {
namespace fs = std::filesystem;

namespace {

HANDLE HandleOf(const OpenFile& file) { return reinterpret_cast<HANDLE>(file.handle); }

SystemError LastError() { return static_cast<SystemError>(::GetLastError()); }

// Another program (an antivirus scanner, the search indexer, a backup tool)
// may hold a file open for a moment just after it was written: such failures
// are tried again for about a second before they count.
bool HeldByAnotherProgram(DWORD err) { return err == ERROR_SHARING_VIOLATION || err == ERROR_LOCK_VIOLATION; }

template <typename Call>
BOOL WithShortRetry(Call call) {
  constexpr int kTries = 20;
  constexpr DWORD kPauseMs = 50;
  for (int attempt = 1;; ++attempt) {
    if (call()) return TRUE;
    if (attempt == kTries || !HeldByAnotherProgram(::GetLastError())) return FALSE;
    ::Sleep(kPauseMs);
  }
}

// Attributes a replacement takes over from the file it replaces; the rest
// (read-only, which stops the save, compression, encryption, sparse) are the
// volume's and the system's business.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                  FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

std::string Utf8Of(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                         nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size, nullptr,
                        nullptr);
  return utf8;
}

}  // namespace

// The system's message in the user's language (Japanese on a Japanese
// Windows), without the line break Windows ends it with.
std::string FileErrorText(SystemError err) {
  wchar_t* text = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      static_cast<DWORD>(err), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message = length > 0 && text ? std::wstring(text, length) : std::wstring();
  if (text) ::LocalFree(text);
  while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' ')) {
    message.pop_back();
  }
  if (message.empty()) return "Windows error " + std::to_string(static_cast<unsigned long>(err));
  return Utf8Of(message);
}

namespace file_errors {
const SystemError kDiskFull = ERROR_DISK_FULL;
const SystemError kIoError = ERROR_WRITE_FAULT;
const SystemError kQuotaExceeded = ERROR_NOT_ENOUGH_QUOTA;
const SystemError kBusy = ERROR_SHARING_VIOLATION;
const SystemError kAccessDenied = ERROR_ACCESS_DENIED;
// Windows says "access denied" when a folder is opened as a file; the set
// writer finds the folder first and names it so.
const SystemError kIsFolder = 336;  // ERROR_DIRECTORY_NOT_SUPPORTED, newer than these headers
const SystemError kNotFolder = ERROR_PATH_NOT_FOUND;
const SystemError kNotAFile = ERROR_INVALID_FUNCTION;
}  // namespace file_errors

SystemError FileOps::Write(const OpenFile& file, const char* data, std::size_t size, std::size_t& written) {
  // WriteFile takes at most 4 GB at a time; the caller writes the rest.
  const DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
  DWORD done = 0;
  if (!::WriteFile(HandleOf(file), data, chunk, &done, nullptr)) return LastError();
  written = done;
  return 0;
}

SystemError FileOps::Sync(const OpenFile& file) {
  return ::FlushFileBuffers(HandleOf(file)) ? 0 : LastError();
}

// MoveFileExW rather than ReplaceFileW: it replaces in one step of the file
// system (ReplaceFileW may leave the target under its backup name when it
// fails half-way), and the replacement already has the old file's attributes.
SystemError FileOps::Rename(const fs::path& from, const fs::path& to) {
  const BOOL ok = WithShortRetry([&] {
    return ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  });
  return ok ? 0 : LastError();
}

FileOps& FileOps::System() {
  static FileOps ops;
  return ops;
}

namespace system_files {

SystemError Inspect(const fs::path& path, bool followLink, bool missingFolderIsMissing, FileState& state) {
  state = FileState{};
  // The caller has followed links already (FollowLinks); a link looked at
  // itself is a reparse point: neither a plain file nor a folder.
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
    const DWORD err = ::GetLastError();
    if (err == ERROR_FILE_NOT_FOUND) return 0;
    if (missingFolderIsMissing && (err == ERROR_PATH_NOT_FOUND || err == ERROR_DIRECTORY)) return 0;
    return static_cast<SystemError>(err);
  }
  const DWORD attributes = data.dwFileAttributes;
  if (!followLink && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    state.kind = FileState::Kind::Other;
  } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    state.kind = FileState::Kind::Folder;
  } else if (attributes & FILE_ATTRIBUTE_DEVICE) {
    state.kind = FileState::Kind::Other;
  } else {
    state.kind = FileState::Kind::File;
  }
  state.attributes = attributes;
  return 0;
}

// The read-only attribute is what a Windows user sets to keep a file as it
// is (Properties, "読み取り専用"), as a POSIX user clears the write bits.
SystemError WriteRefusal(const fs::path& path, const FileState& state) {
  if (state.attributes & FILE_ATTRIBUTE_READONLY) return ERROR_ACCESS_DENIED;
  // Write access as the file's permissions (ACL) give it. Another program
  // holding the file open is no refusal: the swap waits for it briefly.
  const HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD err = ::GetLastError();
    return HeldByAnotherProgram(err) ? 0 : static_cast<SystemError>(err);
  }
  ::CloseHandle(h);
  return 0;
}

SystemError CreateNew(const fs::path& path, const FileState* old, OpenFile& file) {
  const DWORD kept = old ? (old->attributes & kKeptAttributes) : 0;
  const HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return LastError();
  file = OpenFile{reinterpret_cast<std::intptr_t>(h), path};
  return 0;
}

SystemError Close(OpenFile& file) {
  const BOOL ok = ::CloseHandle(HandleOf(file));
  file.handle = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);
  return ok ? 0 : LastError();
}

// MOVEFILE_WRITE_THROUGH has flushed each rename before it returned.
SystemError SyncFolder(const fs::path&, FileOps&) { return 0; }

// A hard link on NTFS; FAT and exFAT (USB sticks) have none, and there a copy
// of the old file is the backup: it is only needed while the save can still
// be undone, and the old file itself stays untouched until its swap.
bool KeepSecondName(const fs::path& target, const fs::path& backup) {
  if (::CreateHardLinkW(backup.c_str(), target.c_str(), nullptr)) return true;
  return WithShortRetry([&] { return ::CopyFileW(target.c_str(), backup.c_str(), TRUE); }) != FALSE;
}

void PutBack(const fs::path& from, const fs::path& to) {
  WithShortRetry([&] {
    return ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  });
}

void Remove(const fs::path& path) {
  WithShortRetry([&] { return ::DeleteFileW(path.c_str()); });
}

unsigned long ProcessId() { return ::GetCurrentProcessId(); }

}  // namespace system_files
}  // namespace qv
