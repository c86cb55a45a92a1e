#include "platform/store/PreferenceStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/FileRead.h"
#include "platform/core/FloatText.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"

namespace platform {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// write_file() stores this number and load() accepts no other, so raising it makes load() set
// existing files aside unless it also learns to read them.
constexpr int format_version = 1;

// Call this straight after the failed call, before anything else can change errno.
std::string errno_text() { return std::error_code(errno, std::generic_category()).message(); }

std::string in_quotes(const fs::path& p) {
  // Appended piece by piece: "literal" + string trips a false -Wrestrict in GCC 12.
  std::string out = "\"";
  out += p.string();
  out += '"';
  return out;
}

// Plain ASCII is valid UTF-8 and returns early. Anything else is test-encoded, since nlohmann's
// dump() throws type_error on invalid UTF-8; the same throw in write_file() would fail the save of
// the whole store.
bool is_utf8(std::string_view s) {
  bool ascii = true;
  for (unsigned char c : s) ascii = ascii && c < 0x80;
  if (ascii) return true;
  try {
    (void)json(std::string(s)).dump();
    return true;
  } catch (const json::type_error&) {
    return false;
  }
}

// Creates every missing folder on the way with mode 0700: save data is private.
std::optional<std::string> make_folders(const fs::path& folder) {
  // Grows one part at a time: for "a/b" it checks "a", then "a/b". Folders that already exist keep
  // their mode.
  fs::path current;
  for (const fs::path& part : folder) {
    if (part.empty()) continue;
    current /= part;
    struct stat st {};
    if (::stat(current.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) continue;
      return in_quotes(current) + " is not a folder";
    }
    // EEXIST means that someone else created it between the stat and this call, which serves just
    // as well.
    if (::mkdir(current.c_str(), 0700) != 0 && errno != EEXIST) {
      return "cannot create the folder " + in_quotes(current) + ": " + errno_text();
    }
  }
  return std::nullopt;
}

// fsync of the folder makes a rename in it durable.
std::optional<std::string> sync_folder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return "cannot open the folder " + in_quotes(folder) + ": " + errno_text();
  // Some file systems cannot sync a folder at all (EINVAL); that is no fault of the save.
  bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  // The message is built before close(), which may overwrite errno.
  std::string error = ok ? std::string() : "cannot fsync the folder " + in_quotes(folder) + ": " + errno_text();
  ::close(fd);
  if (!ok) return error;
  return std::nullopt;
}

// A temporary file that removes itself unless it was renamed into place.
class TempFile {
 public:
  explicit TempFile(std::string pattern) : path_(std::move(pattern)) {
    // mkostemp writes the chosen name over the X's in path_ itself, so the pattern must end in
    // "XXXXXX" and path() is the real name from here on.
    fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
    created_ = fd_ >= 0;
  }
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (created_ && !renamed_) ::unlink(path_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  bool created() const { return created_; }
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  bool close() {
    // The descriptor is given up before closing, even if close() then fails. Otherwise the
    // destructor would close the same number again, which may by then belong to another file.
    int fd = std::exchange(fd_, -1);
    return ::close(fd) == 0;
  }
  void mark_renamed() { renamed_ = true; }

 private:
  std::string path_;
  int fd_ = -1;
  bool created_ = false;
  bool renamed_ = false;
};

// One write may take just part of the data: if 4096 of 10000 bytes go out, the loop continues with
// the other 5904. An interrupted call is simply repeated.
std::optional<std::string> write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno_text();
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return std::nullopt;
}

// Has a resolution of one second, so two stamps can be equal; set_aside() adds a number in that
// case.
std::string utc_stamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm {};
  ::gmtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
  return text;
}

// Renames an unreadable file to <file>.corrupt-<time>[-n], never replacing an
// earlier copy. Returns the new name, or nullopt with errno set.
std::optional<fs::path> move_aside(const fs::path& file) {
  const std::string base = file.string() + ".corrupt-" + utc_stamp();
  for (int n = 1; n < 10000; ++n) {
    const std::string target = n == 1 ? base : base + "-" + std::to_string(n);
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
      (void)sync_folder(file.parent_path());
      return fs::path(target);
    }
    if (errno == EEXIST) continue;
    if (errno != EINVAL && errno != ENOSYS) return std::nullopt;
#endif
    // The file system (or the C library) cannot rename without replacing:
    // check first instead.
    std::error_code ec;
    if (fs::exists(target, ec) || ec) continue;
    if (::rename(file.c_str(), target.c_str()) == 0) return fs::path(target);
    return std::nullopt;
  }
  errno = EEXIST;
  return std::nullopt;
}

// A flush killed halfway leaves its temporary file behind.
void remove_stale_temp_files(const fs::path& folder) {
  // This prefix must match the temporary name made in write_file(), or leftovers would pile up.
  const std::string prefix = std::string(PreferenceStore::file_name) + ".tmp-";
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.path().filename().string().rfind(prefix, 0) == 0) fs::remove(entry.path(), ec);
  }
}

// The replace handler keeps a broken string from throwing while a log message is being built. Long
// text is cut to 77 bytes plus three dots, 80 in all.
std::string short_dump(const json& value) {
  std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
  if (text.size() > 80) text = text.substr(0, 77) + "...";
  return text;
}

std::string escape_field(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default:
        if (u < 0x20 || u == 0x7F) {
          constexpr const char* digits = "0123456789abcdef";
          out += "\\x";
          out += digits[u >> 4];
          out += digits[u & 0xF];
        } else {
          out += c;
        }
    }
  }
  return out;
}

std::string with_article(PreferenceType type) {
  switch (type) {
    case PreferenceType::int_value: return "an int";
    case PreferenceType::float_value: return "a float";
    case PreferenceType::string_value: return "a string";
  }
  return "a value";
}

}  // namespace

const char* preference_type_name(PreferenceType type) {
  switch (type) {
    case PreferenceType::int_value: return "int";
    case PreferenceType::float_value: return "float";
    case PreferenceType::string_value: return "string";
  }
  return "?";
}

// Tries XDG_DATA_HOME, then HOME, then the user database, and at last the current folder. An empty
// variable counts as unset, and a relative XDG_DATA_HOME is passed over, as the XDG rules ask.
fs::path default_save_dir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && *xdg != '\0' && fs::path(xdg).is_absolute()) return fs::path(xdg) / "curbside";
  fs::path home;
  const char* home_env = std::getenv("HOME");
  if (home_env != nullptr && *home_env != '\0') {
    home = home_env;
  } else if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr && *pw->pw_dir != '\0') {
    home = pw->pw_dir;
  } else {
    log_warn("preference store: no home folder known; saving under the current folder");
    home = ".";
  }
  return home / ".local" / "share" / "curbside";
}

PreferenceStore::PreferenceStore(const fs::path& folder, StoreAccess access) { open(folder, access); }

PreferenceStore::~PreferenceStore() { close(); }

StoreOpen PreferenceStore::open(const fs::path& folder, StoreAccess access) {
  close();
  folder_ = folder;
  file_ = folder / file_name;
  read_only_ = access == StoreAccess::read_only;
  if (read_only_) {
    flush_blocked_ = "the store was opened read-only";
    load();
    return StoreOpen::ok;
  }
  if (auto error = make_folders(folder)) {
    log_error("preference store: " + *error + "; values stay in memory and flushes will fail");
    return StoreOpen::cannot_save;
  }
  if (!take_lock()) {
    flush_blocked_ = "another game is using the save folder " + in_quotes(folder_);
    return StoreOpen::in_use;
  }
  remove_stale_temp_files(folder_);
  load();
  return flush_blocked_.empty() ? StoreOpen::ok : StoreOpen::cannot_save;
}

// The lock lives on a file of its own, never renamed or replaced, so every
// game that opens the folder locks the same file.
bool PreferenceStore::take_lock() {
  const fs::path lock_file = folder_ / lock_file_name;
  int fd = ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  // A folder the game cannot write to can still be locked through a lock
  // file that is there already.
  if (fd < 0 && (errno == EACCES || errno == EROFS))
    fd = ::open(lock_file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // Then nothing can be saved here either; the flushes will say why.
    log_warn("preference store: cannot lock the save folder (" + in_quotes(lock_file) + ": " + errno_text() + ")");
    return true;
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const int code = errno;
    if (code == EWOULDBLOCK) {
      ::close(fd);
      return false;
    }
    // A file system without locks: play on, unguarded.
    log_warn("preference store: cannot lock the save folder (" + in_quotes(lock_file) + ": " +
             std::error_code(code, std::generic_category()).message() + ")");
    ::close(fd);
    return true;
  }
  lock_fd_ = fd;
  return true;
}

bool PreferenceStore::close() {
  bool ok = true;
  if (dirty_ && !file_.empty() && !read_only_) ok = flush();
  values_.clear();
  dirty_ = false;
  folder_.clear();
  file_.clear();
  flush_blocked_.clear();
  read_only_ = false;
  if (lock_fd_ >= 0) ::close(lock_fd_);  // lets go of the lock
  lock_fd_ = -1;
  return ok;
}

std::optional<fs::path> PreferenceStore::set_aside(const fs::path& file) const {
  if (read_only_) {
    errno = EROFS;
    return std::nullopt;
  }
  return move_aside(file);
}

namespace {

// Where a number nlohmann-json refuses stands in the text, as start and
// length: a number out of double range such as 1e400, or the NaN and
// Infinity tokens some writers use. nullopt for any other error.
std::optional<std::pair<std::size_t, std::size_t>> unreadable_number(const std::string& text, const JsonError& error) {
  if (error.byte == 0 || error.byte > text.size()) return std::nullopt;
  if (error.id == 406) {
    // The parser stops right after the number, and its token is the number.
    if (error.byte < error.token.size()) return std::nullopt;
    const std::size_t start = error.byte - error.token.size();
    if (text.compare(start, error.token.size(), error.token) != 0) return std::nullopt;
    return std::pair{start, error.token.size()};
  }
  if (error.id != 101) return std::nullopt;
  // A syntax error stops on the first letter: N or I, after a minus sign or not.
  const std::size_t stop = error.byte - 1;
  for (std::string_view word : {"NaN", "Infinity"}) {
    if (text.compare(stop, word.size(), word) != 0) continue;
    if (stop > 0 && text[stop - 1] == '-') return std::pair{stop - 1, word.size() + 1};
    return std::pair{stop, word.size()};
  }
  return std::nullopt;
}

}  // namespace

PreferenceStore::FileContents PreferenceStore::read_store_file(const fs::path& file) const {
  FileContents out;
  FileReadError read_error;
  std::optional<std::string> text = read_file(file, FileKind::save, read_error);
  if (!text) {
    if (read_error.why == FileReadError::Why::missing) out.missing = true;
    else out.problem = "cannot read it: " + read_error.message;
    return out;
  }

  // A number the parser refuses becomes null, which the checks below drop
  // with its key; a few at most, so a file of nothing else stays unreadable.
  constexpr int max_unreadable_numbers = 16;
  std::optional<json> parsed;
  JsonError error;
  for (int replaced = 0; !(parsed = parse_json(*text, max_file_depth, error)); ++replaced) {
    const auto number = unreadable_number(*text, error);
    if (!number || replaced == max_unreadable_numbers) {
      out.problem = error.id == 0 ? "its " + error.message
                                  : "parse error at byte " + std::to_string(error.byte) + ": " + error.message;
      return out;
    }
    const auto [start, length] = *number;
    const std::string shown = length > 40 ? text->substr(start, 37) + "..." : text->substr(start, length);
    log_warn("preference store: cannot read the number " + shown + " at byte " +
             std::to_string(start + 1) + " of " + in_quotes(file) + "; its value is dropped");
    // Same length where the token allows, so later byte positions stay true.
    text->replace(start, length, length >= 4 ? "null" + std::string(length - 4, ' ') : std::string("null"));
  }

  json& root = *parsed;
  if (!root.is_object() || !root.contains("values") || !root["values"].is_object()) {
    out.problem = "it is not a preference file (no \"values\" object)";
    return out;
  }
  if (!root.contains("version") || root["version"] != format_version) {
    // A newer game may have written it: keep it safe rather than read it wrongly.
    out.problem = "its version " + short_dump(root.value("version", json())) + " is not one this game reads";
    return out;
  }

  // nlohmann-json narrows silently, so every value is read wide and checked.
  for (const auto& [key, entry] : root["values"].items()) {
    std::string why;
    std::optional<Value> value;
    if (!entry.is_object() || entry.size() != 1) {
      why = "not one tagged value";
    } else {
      const std::string& tag = entry.begin().key();
      const json& v = entry.begin().value();
      if (tag == "int") {
        if (v.is_number_unsigned()) {
          if (v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            value = static_cast<int>(v.get<std::uint64_t>());
          } else {
            why = "int out of range";
          }
        } else if (v.is_number_integer()) {
          std::int64_t i = v.get<std::int64_t>();
          if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) {
            value = static_cast<int>(i);
          } else {
            why = "int out of range";
          }
        } else {
          why = "not an integer";
        }
      } else if (tag == "float") {
        if (v.is_number()) {
          double d = v.get<double>();
          if (std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max())) {
            value = static_cast<float>(d);
          } else {
            why = "float out of range";
          }
        } else {
          why = "not a number";
        }
      } else if (tag == "string") {
        if (v.is_string()) {
          value = v.get<std::string>();
        } else {
          why = "not a string";
        }
      } else {
        why = "unknown type";
      }
    }
    std::optional<PreferenceType> wanted;
    if (value && schema_) {
      const auto type = static_cast<PreferenceType>(value->index());
      wanted = schema_(key);
      if (wanted && *wanted != type) {
        why = with_article(type) + " where the game reads " + with_article(*wanted);
        value.reset();
      } else {
        wanted.reset();
      }
    }
    if (value) {
      out.values.emplace(key, std::move(*value));
    } else {
      out.dropped.push_back({key, why + " (" + short_dump(entry) + ")", wanted});
    }
  }
  return out;
}

// An unreadable backup is kept aside like the file, before a flush
// replaces it.
PreferenceStore::FileContents PreferenceStore::read_backup() const {
  FileContents backup = read_store_file(backup_path());
  if (!backup.problem.empty()) {
    if (std::optional<fs::path> aside = set_aside(backup_path())) {
      log_error("preference store: cannot use the backup " + in_quotes(backup_path()) + " (" + backup.problem +
                "); kept it as " + in_quotes(aside->filename()));
    }
  }
  return backup;
}

void PreferenceStore::load() {
  FileContents main = read_store_file(file_);
  if (main.problem.empty() && !main.missing) {
    values_ = std::move(main.values);
    if (main.dropped.empty()) return;
    // What is mended here reaches the file at the next flush, or at close,
    // so each dropped value is reported once.
    dirty_ = true;
    // A value the file lost may still be in the backup, one flush older:
    // each dropped value is one line, saying what became of it.
    FileContents backup = read_backup();
    const bool have_backup = backup.problem.empty() && !backup.missing;
    for (const Dropped& d : main.dropped) {
      std::string line = "preference store: " + short_dump(json(d.key)) + " in " + in_quotes(file_) + ": " + d.why + "; ";
      auto it = have_backup ? backup.values.find(d.key) : backup.values.end();
      if (it != backup.values.end()) {
        values_.insert(*it);
        line += "took its " + std::string(preference_type_name(static_cast<PreferenceType>(it->second.index()))) +
                " from the backup " + in_quotes(backup_path());
      } else {
        line += d.wanted ? "it reads as absent" : "dropped";
      }
      log_warn(line);
    }
    return;
  }

  std::string lost;
  if (main.missing) {
    // No file but a backup: a flush was stopped between its two renames,
    // or the file was removed; the backup is the last good save.
    lost = "there is no " + in_quotes(file_);
  } else if (read_only_) {
    lost = "cannot use " + in_quotes(file_) + " (" + main.problem + ")";
  } else if (std::optional<fs::path> aside = set_aside(file_)) {
    lost = "cannot use " + in_quotes(file_) + " (" + main.problem + "); kept it as " + in_quotes(aside->filename());
  } else {
    const std::string why = errno_text();
    flush_blocked_ = "the unreadable " + in_quotes(file_) + " could not be moved aside (" + why + "); not overwriting it";
    lost = "cannot use " + in_quotes(file_) + " (" + main.problem + ") and cannot move it aside (" + why +
           "), so nothing will be saved";
  }

  FileContents backup = read_backup();
  if (backup.missing) {
    if (main.missing) {
      log_info("preference store: no " + in_quotes(file_) + " yet; starting with an empty store");
    } else {
      log_error("preference store: " + lost + "; starting with an empty store");
    }
    return;
  }
  if (!backup.problem.empty()) {
    log_error("preference store: " + lost + "; the backup cannot be used either; starting with an empty store");
    return;
  }
  values_ = std::move(backup.values);
  // The restored values reach prefs.json at the next flush, or at close.
  dirty_ = true;
  const std::string restored = "preference store: " + lost + "; restored " + std::to_string(values_.size()) +
                               " values from the backup " + in_quotes(backup_path());
  if (main.missing) log_warn(restored);
  else log_error(restored);
  for (const Dropped& d : backup.dropped)
    log_warn("preference store: " + short_dump(json(d.key)) + " in " + in_quotes(backup_path()) + ": " + d.why +
             "; " + (d.wanted ? "it reads as absent" : "dropped"));
}

// Types are not converted: a key that holds the float 3.0 gives the fallback here, just as a
// missing key does. The other getters follow the same rule.
int PreferenceStore::get_int(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const int* v = std::get_if<int>(&it->second);
  return v != nullptr ? *v : fallback;
}

float PreferenceStore::get_float(std::string_view key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const float* v = std::get_if<float>(&it->second);
  return v != nullptr ? *v : fallback;
}

std::string PreferenceStore::get_string(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(fallback);
  const std::string* v = std::get_if<std::string>(&it->second);
  return v != nullptr ? *v : std::string(fallback);
}

// The setters all end here. A write may change the type of an existing key, and it marks the store
// dirty even if the value is the same.
void PreferenceStore::set_value(std::string_view key, Value value) {
  if (!is_utf8(key)) {
    log_warn("preference store: ignored a write under a key that is not UTF-8");
    return;
  }
  auto it = values_.find(key);
  if (it != values_.end()) {
    it->second = std::move(value);
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
  dirty_ = true;
}

void PreferenceStore::set_int(std::string_view key, int value) { set_value(key, value); }

void PreferenceStore::set_float(std::string_view key, float value) {
  // JSON has no infinity or NaN. nlohmann would write null for them, which load() would then drop
  // as not a number.
  if (!std::isfinite(value)) {
    log_warn("preference store: ignored " + float_text(value) + " for \"" + escape_field(key) +
             "\": the file holds finite floats only");
    return;
  }
  set_value(key, value);
}

void PreferenceStore::set_string(std::string_view key, std::string_view value) {
  // Checked here because set_value() tests just the key.
  if (!is_utf8(value)) {
    log_warn("preference store: ignored a string for \"" + escape_field(key) + "\" that is not UTF-8");
    return;
  }
  set_value(key, std::string(value));
}

bool PreferenceStore::has(std::string_view key) const { return values_.find(key) != values_.end(); }

std::optional<PreferenceType> PreferenceStore::type_of(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  // The cast needs the variant's alternatives in the same order as the PreferenceType enumerators;
  // print_lines() relies on this too.
  return static_cast<PreferenceType>(it->second.index());
}

void PreferenceStore::erase(std::string_view key) {
  auto it = values_.find(key);
  // Nothing was removed, so there is nothing new to save.
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void PreferenceStore::erase_all() {
  values_.clear();
  dirty_ = true;
}

std::vector<std::string> PreferenceStore::keys() const {
  std::vector<std::string> out;
  out.reserve(values_.size());
  for (const auto& entry : values_) out.push_back(entry.first);
  return out;
}

// Gives one line per entry with key, type and value separated by tabs: the int 3 under "laps"
// becomes laps, int, 3. A value matches exactly one of the three tests.
std::vector<std::string> PreferenceStore::print_lines() const {
  std::vector<std::string> out;
  out.reserve(values_.size());
  for (const auto& [key, value] : values_) {
    std::string text;
    if (const int* i = std::get_if<int>(&value)) text = std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) text = float_text(*f);
    if (const std::string* s = std::get_if<std::string>(&value)) text = escape_field(*s);
    out.push_back(escape_field(key) + "\t" +
                  preference_type_name(static_cast<PreferenceType>(value.index())) + "\t" + text);
  }
  return out;
}

std::optional<std::string> PreferenceStore::write_file() const {
  if (!flush_blocked_.empty()) return flush_blocked_;

  std::string text;
  try {
    json values = json::object();
    for (const auto& [key, value] : values_) {
      if (const int* i = std::get_if<int>(&value)) values[key] = {{"int", *i}};
      // The double holds the float exactly, and JSON numbers round-trip doubles.
      if (const float* f = std::get_if<float>(&value)) values[key] = {{"float", static_cast<double>(*f)}};
      if (const std::string* s = std::get_if<std::string>(&value)) values[key] = {{"string", *s}};
    }
    json root = json::object();
    root["version"] = format_version;
    root["values"] = std::move(values);
    text = root.dump(2) + "\n";
  } catch (const json::exception& e) {
    return std::string("cannot encode the store: ") + e.what();
  }

  TempFile temp((folder_ / (std::string(file_name) + ".tmp-XXXXXX")).string());
  if (!temp.created()) return "cannot create a temporary file in " + in_quotes(folder_) + ": " + errno_text();
  if (auto error = write_all(temp.fd(), text)) return "cannot write " + in_quotes(temp.path()) + ": " + *error;
  if (::fsync(temp.fd()) != 0) return "cannot fsync " + in_quotes(temp.path()) + ": " + errno_text();
  if (!temp.close()) return "cannot close " + in_quotes(temp.path()) + ": " + errno_text();
  // The file being replaced becomes the backup, by one rename: at every
  // moment the last good save is prefs.json or, when a crash comes between
  // the two renames, prefs.json.bak, which load() then restores from.
  const fs::path backup = backup_path();
  struct stat st {};
  bool backed_up = false;
  if (::lstat(file_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    backed_up = ::rename(file_.c_str(), backup.c_str()) == 0;
    if (!backed_up) log_warn("preference store: cannot keep the backup " + in_quotes(backup) + ": " + errno_text());
  }
  if (::rename(temp.path().c_str(), file_.c_str()) != 0) {
    std::string error = "cannot rename " + in_quotes(temp.path()) + " over " + in_quotes(file_) + ": " + errno_text();
    if (backed_up && ::rename(backup.c_str(), file_.c_str()) != 0) {
      error += "; the old file stays as " + in_quotes(backup);
    }
    return error;
  }
  temp.mark_renamed();
  if (auto error = sync_folder(folder_)) return "the new file is in place but " + *error;
  return std::nullopt;
}

bool PreferenceStore::flush() {
  if (file_.empty()) {
    dirty_ = false;
    Trace::emit("flush", {{"ok", true}});
    return true;
  }
  if (std::optional<std::string> error = write_file()) {
    log_error("preference store: flush failed: " + *error + "; the values stay in memory");
    Trace::emit("flush", {{"ok", false}, {"error", *error}});
    return false;
  }
  dirty_ = false;
  Trace::emit("flush", {{"ok", true}});
  if (flush_listener_) flush_listener_();
  return true;
}

}  // namespace platform
