#pragma once

#include "server/ServicesServer.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

// Where the game's online calls go: the services server started in-process
// (the default), an external server by URL, or nowhere. The choice comes
// from content/config.json's "services" and may be overridden on the
// command line; a fault script may be put in force on the embedded server.
class ServicesWiring {
public:
    struct Choice {
        std::optional<std::string> mode;  // "embedded", "off" or a URL; none: the config's
        std::string faultsFile;           // a fault script for the embedded server
    };

    // Why `mode` is no choice of services ("embedded", "off" or an address
    // the URL policy allows), or nothing when it is one.
    static std::optional<std::string> CheckMode(const std::string& mode);

    // Needs the current world. Starts the embedded server when asked for (its
    // database under `dataFolder`, its seed from the content folder), points
    // the world's game services at it and resolves "${services}" in the
    // connectivity probe's address. A database that cannot be opened or made
    // ready leaves its file alone: the records of the run are kept in memory,
    // with a warning naming the file. An open-file limit too tight for the
    // embedded server and its connections turns the services off, with a
    // warning naming the limit. A clear error (std::runtime_error) for
    // a bad choice or a server that cannot start.
    void Start(const std::filesystem::path& contentDir, const std::string& dataFolder, const Choice& choice);
    // After the world is gone: the server's requests have no one to answer.
    void Stop();

    const std::string& BaseUrl() const { return baseUrl_; }

private:
    std::unique_ptr<server::ServicesServer> server_;
    std::string baseUrl_;
};
