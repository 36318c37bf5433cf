#pragma once

#include <filesystem>
#include <string>

namespace engine {

// The player's preferences: small typed values under string keys (volume,
// quality tier, progress flags), kept in <data folder>/prefs.sqlite3.
//
// Reads come from an in-memory copy and never touch the disk. Every write is
// committed before it returns, so nothing needs saving at quit or pause.
// While no store is open (before Open, after Close, or if the file cannot be
// used at all) values live in memory only and are lost at exit.
// Main thread only.
class PlayerPrefs {
public:
    // Opens or creates the store in `dataFolder` (created if missing) and loads it,
    // replacing whatever was held in memory. A file that is not a readable store is
    // moved aside to prefs.sqlite3.broken-<n>, never deleted, and a fresh one is
    // started. Returns false if play goes on with an in-memory store instead.
    static bool Open(const std::filesystem::path& dataFolder);
    // Closes the file and forgets every value; later writes stay in memory.
    static void Close();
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

    // Writes are already durable when they return; kept for callers that save
    // at checkpoints, and does nothing.
    static void Save();
};

}  // namespace engine
