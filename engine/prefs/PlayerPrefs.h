#pragma once

#include <filesystem>
#include <string>

namespace engine {

// The player's preferences: small typed values under string keys (volume,
// quality tier, progress flags), kept in <data folder>/prefs.sqlite3.
//
// Reads come from an in-memory copy that always holds the newest value and
// never touch the disk. While the store is healthy every write is committed
// before it returns, so nothing needs saving at quit or pause. A write the
// file refuses for the moment (another process holding the lock, a full disk)
// never waits: it stays pending in memory and goes out with the next write,
// Save or Close. A store that runs short of file handles (a tight open-file
// limit) gives its connection back rather than holding handles it cannot use,
// keeps the changes pending, and opens the file again at the next attempt to
// save. While no store is open for writing (before Open, after Close,
// a read-only data folder, or a file that cannot be used) values live in memory
// only and are lost at exit.
// Main thread only.
class PlayerPrefs {
public:
    // Opens or creates the store in `dataFolder` (created if missing) and loads it,
    // replacing whatever was held in memory. Only a file that is not a preference
    // store (not a database, damaged, someone else's database or table layout) is
    // moved aside to prefs.sqlite3.broken-<n>, never deleted, and a fresh one is
    // started. Any other failure leaves the file alone: a read-only folder or file
    // is read, so saved values are used, with a warning that changes are not saved;
    // a passing fault (no file handles left) logs an error and keeps values in
    // memory for the run. A store that is read and made but whose WAL side files
    // find no handle logs an error and is written once handles are free. Returns
    // whether changes will be saved.
    static bool Open(const std::filesystem::path& dataFolder);
    // Writes what is pending (waiting a moment for a lock), closes the file and
    // forgets every value; later writes stay in memory.
    static void Close();
    // Whether writes reach a file (at once, or once it can be opened again).
    static bool IsOpen();

    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);

    // A missing key, or a key holding another type, gives `defaultValue`.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Tries again to write changes held back by a lock or a passing error, without
    // waiting. Returns true when the file holds every change (or no file is open
    // for writing, so there is nothing that could be saved).
    static bool Save();
};

}  // namespace engine
