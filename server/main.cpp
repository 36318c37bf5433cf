// lantern-services: the game's services server on its own, for playing
// against a long-lived server or poking it by hand. Prints its base URL on the
// first line of standard output and serves until SIGINT or SIGTERM.
#include <signal.h>
#include <sys/resource.h>

#include <CLI/CLI.hpp>

#include <iostream>

#include "server/ServicesServer.h"

int main(int argc, char** argv) {
    CLI::App app{"Lantern services server (loopback only)"};
    int port = 0;
    std::string db;
    std::string seed;
    std::string faults;
    bool admin = false;
    server::ServicesOptions options;
    app.add_option("--port", port, "port on 127.0.0.1 (0: any free port)")->check(CLI::Range(0, 65535));
    app.add_option("--db", db, "database file (default: in memory, lost at exit)");
    app.add_option("--seed", seed, "seed file: leaderboards, seeded rows, remote settings");
    app.add_option("--faults", faults, "fault script in force from the start");
    app.add_flag("--admin", admin, "serve /admin/faults and /admin/journal to loopback callers");
    app.add_option("--max-connections", options.maxConnections, "open connections at once; past it 503")
        ->check(CLI::Range(1, 1000000));
    app.add_option("--request-timeout-ms", options.readTimeoutMs, "time to send one whole request; past it 408")
        ->check(CLI::Range(1, 3600000));
    app.add_option("--idle-timeout-ms", options.idleTimeoutMs, "a kept connection without a request is closed after it")
        ->check(CLI::Range(1, 3600000));
    CLI11_PARSE(app, argc, argv);

    // Taken before any thread starts, so only sigwait below sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // Thousands of open connections need as many descriptors as the system allows.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }

    options.port = port;
    options.databaseFile = db;
    options.admin = admin;
    options.log = [](const std::string& line) { std::cerr << line << std::endl; };
    try {
        if (!seed.empty()) options.seed = server::LoadJsonFile(seed);
        if (!faults.empty()) options.faults = server::FaultScript::FromFile(faults);
        server::ServicesServer services(std::move(options));
        std::cout << services.Start() << std::endl;
        int received = 0;
        sigwait(&stopSignals, &received);
        std::cerr << "services: stopping on signal " << received << std::endl;
        services.Stop();
    } catch (const std::exception& e) {
        std::cerr << "lantern-services: " << e.what() << std::endl;
        return 1;
    }
    return 0;
}
