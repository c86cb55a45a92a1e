#pragma once
// The game's save: int, float and string values under string keys, kept in
// memory and written to one JSON file by flush(). Each engine owns one
// (Engine::store()); the runner opens its file, tests keep it in memory.
//
// File format, one tagged value per key so an int never reads back as a float:
//   {"version": 1,
//    "values": {"Dollar_Count": {"int": 100},
//               "Elapsed_Time": {"float": 12.5},
//               "Player": {"string": "x"}}}
// A float is written as the exact double value of the float, so reading it
// back gives the same bits.
//
// flush() replaces the file atomically (temporary file, fsync, rename, fsync
// of the folder): a crash at any moment leaves the last flushed state or the
// new one. The file it replaces is kept as prefs.json.bak (one more rename
// in the same sequence). A file that cannot be read (not JSON, nested more
// than max_file_depth deep, another version) is renamed to
// prefs.json.corrupt-<time> and the store restores the backup, losing at
// most the last flush; with no usable backup it starts empty. A single bad
// value (wrong type, out of range, a number such as 1e400 or NaN that JSON
// readers refuse) is dropped, and taken from the backup when it has the key;
// the rest of the file is kept. An unreadable backup is kept aside too
// (prefs.json.bak.corrupt-<time>). prefs.json and prefs.json.bak are the
// save together: with no prefs.json, the backup is restored.
//
// One store at a time owns a save folder: open() takes an advisory lock
// (flock) on prefs.lock in it, which the kernel lets go when the process
// ends however it ends. A second store on the same folder, in this process
// or another, finds it taken and saves nothing (StoreOpen::in_use). A
// read-only store takes no lock and never writes: it reads what the last
// flush left.
//
// A key schema, when set, names the type the game reads each key as: a
// stored value of another type is reported once, with the key and both
// types, and taken from the backup when the backup holds that key in that
// type; otherwise it is dropped and reads as absent.
// Main thread only.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

enum class PreferenceType { int_value, float_value, string_value };

enum class StoreAccess {
  exclusive,  // the game's own: takes the folder's lock, loads, flushes
  read_only,  // a look at the save (--print-store): no lock, no write of any kind
};

enum class StoreOpen {
  ok,
  cannot_save,  // values stay in memory, every flush fails and says why
  in_use,       // another store holds the folder's lock: nothing loaded, every flush fails
};

// The type the game reads a key as; nullopt for a key of any type (one the
// game does not know, or a presence flag).
using PreferenceSchema = std::function<std::optional<PreferenceType>(std::string_view key)>;

// "int", "float" or "string", as --print-store shows them.
const char* preference_type_name(PreferenceType type);

// Where the save lives: $XDG_DATA_HOME/curbside when that is set to an absolute
// path, otherwise $HOME/.local/share/curbside. --save-dir overrides it.
std::filesystem::path default_save_dir();

class PreferenceStore {
 public:
  static constexpr const char* file_name = "prefs.json";
  static constexpr const char* backup_suffix = ".bak";
  static constexpr const char* lock_file_name = "prefs.lock";
  // Arrays and objects inside one another in a save file; the store writes 3.
  static constexpr int max_file_depth = 16;

  // In memory only: flush() succeeds and writes nothing.
  PreferenceStore() = default;
  // Opens folder/prefs.json; see open().
  explicit PreferenceStore(const std::filesystem::path& folder, StoreAccess access = StoreAccess::exclusive);
  // Writes unflushed values (close()).
  ~PreferenceStore();

  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // Attaches the store to folder/prefs.json (creating the folder and its
  // parents with mode 0700), takes the folder's lock and loads the file,
  // after closing any earlier one. An unreadable file is set aside and the
  // store starts empty. Returns cannot_save when the store cannot save to
  // this folder (it then keeps working in memory and every flush reports the
  // failure) and in_use when another store holds the folder. Read-only, it
  // creates nothing, sets nothing aside and takes no lock.
  StoreOpen open(const std::filesystem::path& folder, StoreAccess access = StoreAccess::exclusive);
  // Flushes when there are unflushed writes, then detaches from the file.
  // Returns false when that flush failed.
  bool close();

  // Checks the types of what open() loads; set it before open().
  void set_schema(PreferenceSchema schema) { schema_ = std::move(schema); }

  // A read of an absent key, or of a key holding another type, gives fallback.
  int get_int(std::string_view key, int fallback = 0) const;
  float get_float(std::string_view key, float fallback = 0.0f) const;
  std::string get_string(std::string_view key, std::string_view fallback = {}) const;

  // Writing a key that holds another type replaces its type. A float that is
  // not finite, or a key or string that is not UTF-8, cannot be saved in the
  // file: it is logged and the write is ignored.
  void set_int(std::string_view key, int value);
  void set_float(std::string_view key, float value);
  void set_string(std::string_view key, std::string_view value);

  bool has(std::string_view key) const;
  std::optional<PreferenceType> type_of(std::string_view key) const;
  void erase(std::string_view key);
  void erase_all();
  // Sorted by byte value.
  std::vector<std::string> keys() const;
  // One "KEY<TAB>TYPE<TAB>VALUE" line per key, sorted by key, for
  // --print-store. Floats print as the shortest text that reads back to the
  // same float; a backslash, tab, newline or carriage return inside a key or
  // a string prints as \\, \t, \n or \r, any other control character as
  // \xHH, so each key stays on one line and the terminal shows it as it is.
  std::vector<std::string> print_lines() const;

  // Writes the whole store to the file. On failure (disk full, folder gone,
  // any write, fsync or rename error) it logs and traces the error, leaves the
  // old file and the values in memory as they were, removes its temporary
  // file and returns false. Every call is traced as a "flush" event.
  bool flush();

  // Called after every flush that wrote the file: the browser build copies
  // the save folder on to the page's own storage from here.
  void set_flush_listener(std::function<void()> listener) { flush_listener_ = std::move(listener); }

  // True when there are writes that no flush has saved yet.
  bool dirty() const { return dirty_; }
  // folder/prefs.json, or empty for an in-memory store.
  const std::filesystem::path& file_path() const { return file_; }
  // folder/prefs.json.bak: what the file held before the last flush.
  std::filesystem::path backup_path() const { return file_.empty() ? file_ : std::filesystem::path(file_.string() + backup_suffix); }

 private:
  using Value = std::variant<int, float, std::string>;
  using Values = std::map<std::string, Value, std::less<>>;

  // What one save file holds: its good values and the keys of the dropped
  // ones, or why it cannot be used at all.
  struct Dropped {
    std::string key;
    std::string why;
    std::optional<PreferenceType> wanted;  // set when the value was of another type than the schema's
  };
  struct FileContents {
    Values values;
    std::vector<Dropped> dropped;
    std::string problem;
    bool missing = false;
  };
  FileContents read_store_file(const std::filesystem::path& file) const;
  FileContents read_backup() const;
  // Moves an unreadable file aside; never in a read-only store.
  std::optional<std::filesystem::path> set_aside(const std::filesystem::path& file) const;
  bool take_lock();

  void load();
  std::optional<std::string> write_file() const;
  void set_value(std::string_view key, Value value);

  Values values_;
  std::filesystem::path folder_;
  std::filesystem::path file_;
  // Set when an unreadable file could not be moved aside: flushing would
  // overwrite it, so every flush fails with this reason instead.
  std::string flush_blocked_;
  std::function<void()> flush_listener_;
  PreferenceSchema schema_;
  int lock_fd_ = -1;
  bool read_only_ = false;
  bool dirty_ = false;
};

}  // namespace platform
