// recio-selftest: a stand-in program for testing the runners. Its arguments
// are commands carried out in order; texts are in the runners' byte notation.
//   out TEXT        write TEXT to standard output
//   err TEXT        write TEXT to standard error
//   file NAME TEXT  create (or replace) NAME holding TEXT
//   remove NAME     delete NAME
//   copy-stdin      copy standard input to standard output up to its end
//   reads           read standard input in 132-byte reads until a read returns
//                   0 or fails, writing "read N [the N bytes]" CR LF for each
//   tty             write "tty=" and Y or N for each of descriptors 0, 1, 2, CR LF
//   sleep MS        sleep MS milliseconds
//   exit N          end with status N
// Without "exit" the status is 0; a malformed command ends with status 100.
#include "notation.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

constexpr int status_bad_command = 100;
// The size of a console record buffer: what one read of a console line asks for.
constexpr std::size_t console_read_size = 132;

void write_all(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) std::exit(status_bad_command);
        done += static_cast<std::size_t>(n);
    }
}

[[noreturn]] void bad_command(const std::string& why) {
    write_all(2, "recio-selftest: " + why + "\n");
    std::exit(status_bad_command);
}

std::string decoded(const char* text) {
    std::string out;
    if (auto err = recio::e2e::decode_bytes(text, out); !err.empty()) bad_command(err);
    return out;
}

void copy_stdin() {
    char buf[4096];
    for (;;) {
        ssize_t n = read(0, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        write_all(1, std::string(buf, static_cast<std::size_t>(n)));
    }
}

void echo_reads() {
    char buf[console_read_size];
    for (;;) {
        ssize_t n = read(0, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        std::string bytes = n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
        write_all(1, "read " + std::to_string(n) + " [" + bytes + "]\r\n");
        if (n <= 0) return;
    }
}

}  // namespace

int main(int argc, char** argv) {
    auto need = [&](int i, int count) {
        if (i + count >= argc) bad_command(std::string(argv[i]) + " needs " + std::to_string(count) + " argument(s)");
    };
    for (int i = 1; i < argc; ++i) {
        std::string cmd = argv[i];
        if (cmd == "out" || cmd == "err") {
            need(i, 1);
            write_all(cmd == "out" ? 1 : 2, decoded(argv[++i]));
        } else if (cmd == "file") {
            need(i, 2);
            std::FILE* f = std::fopen(argv[i + 1], "wb");
            if (!f) bad_command(std::string("cannot create ") + argv[i + 1]);
            std::string bytes = decoded(argv[i + 2]);
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
            i += 2;
        } else if (cmd == "remove") {
            need(i, 1);
            if (unlink(argv[++i]) != 0) bad_command(std::string("cannot remove ") + argv[i]);
        } else if (cmd == "copy-stdin") {
            copy_stdin();
        } else if (cmd == "reads") {
            echo_reads();
        } else if (cmd == "tty") {
            std::string t = "tty=";
            for (int fd = 0; fd <= 2; ++fd) t += isatty(fd) ? 'Y' : 'N';
            write_all(1, t + "\r\n");
        } else if (cmd == "sleep") {
            need(i, 1);
            usleep(static_cast<useconds_t>(std::atoi(argv[++i])) * 1000);
        } else if (cmd == "exit") {
            need(i, 1);
            return std::atoi(argv[++i]);
        } else {
            bad_command("unknown command " + cmd);
        }
    }
    return 0;
}
