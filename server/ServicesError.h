#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace server {

// A server that cannot start (port taken, database unusable) or content it
// cannot use (seed, fault script): the message says what and where.
class ServicesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// SQLite refused a statement (a full disk, a file that takes no writes); the
// reason is SQLite's own.
class DatabaseError : public ServicesError {
public:
    explicit DatabaseError(const std::string& reason) : ServicesError("database: " + reason), reason_(reason) {}
    const std::string& Reason() const { return reason_; }

private:
    std::string reason_;
};

// The database cannot be reached for now (its server went away or refuses
// connections): worth trying again later, unlike a statement it refused.
class DatabaseUnavailableError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

// The database file cannot be opened or made ready (its folder cannot be
// made, it is no database, it is read-only, no file handle is left): nothing
// was written to it. The message names the file.
class DatabaseOpenError : public ServicesError {
public:
    DatabaseOpenError(const std::filesystem::path& file, const std::string& reason)
        : ServicesError("database " + file.string() + ": " + reason), file_(file), reason_(reason) {}
    const std::filesystem::path& File() const { return file_; }
    const std::string& Reason() const { return reason_; }

private:
    std::filesystem::path file_;
    std::string reason_;
};

}  // namespace server
