// recio-docs-blocks: builds every C++ code block of a page of the documentation, runs a
// program where an output block follows it, and writes the files a page names for a project
// of its own. The rules a page follows are in docs/README.md ("Code in these pages").
//
//   recio-docs-blocks --toolchain FILE --work DIR PAGE.md            build and run the blocks
//   recio-docs-blocks --project DIR PAGE.md                          write the file= blocks
//
// The toolchain file holds four lines: the compiler, its options, the entry library and the
// library (the libraries as files to link).
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <utility>
#include <vector>

namespace {

struct Block {
    std::string info;     // the words after the opening fence: the language, then key=value
    std::string text;     // the lines between the fences, each ending in LF
    std::string given;    // the declarations of a <!-- given: ... --> comment before it
    int line = 0;         // of the opening fence
};

std::string language_of(const Block& b) { return b.info.substr(0, b.info.find(' ')); }

bool is_cpp(const Block& b) { return language_of(b) == "cpp" || language_of(b) == "c++"; }

// The value of key=value in the info string, empty when absent.
std::string attribute(const Block& b, std::string_view key) {
    std::istringstream words(b.info);
    std::string word;
    while (words >> word)
        if (word.starts_with(std::string(key) + "=")) return word.substr(key.size() + 1);
    return {};
}

std::vector<Block> blocks_of(const std::string& page) {
    std::vector<Block> blocks;
    std::istringstream in(page);
    std::string line, given;
    bool in_block = false, in_given = false;
    std::size_t indent = 0;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::size_t first = line.find_first_not_of(' ');
        const std::string_view trimmed = first == std::string::npos ? "" : std::string_view(line).substr(first);
        if (in_block) {
            if (trimmed == "```") in_block = false;
            else blocks.back().text += line.substr(std::min(indent, first == std::string::npos ? line.size() : first)) + "\n";
        } else if (in_given) {
            if (trimmed.starts_with("-->")) in_given = false;
            else given += line + "\n";
        } else if (trimmed.starts_with("<!-- given:")) {
            given = std::string(trimmed.substr(11));
            if (given.ends_with("-->")) given.resize(given.size() - 3);
            else in_given = true;
            given += "\n";
        } else if (trimmed.starts_with("```")) {
            in_block = true;
            indent = first;
            blocks.push_back({std::string(trimmed.substr(3)), {}, {}, number});
            if (is_cpp(blocks.back())) blocks.back().given = std::exchange(given, {});
        }
    }
    return blocks;
}

bool defines(const std::string& text, std::string_view function) {
    for (std::size_t at = text.find(function); at != std::string::npos; at = text.find(function, at + 1)) {
        const bool starts = at == 0 || !(std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_');
        if (starts && text.compare(at + function.size(), 1, "(") == 0) return true;
    }
    return false;
}

bool has_include(const std::string& text) {
    return text.starts_with("#include") || text.find("\n#include") != std::string::npos;
}

std::string read_all(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void write_all(const std::filesystem::path& p, std::string_view bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs a shell command with its output in `log`; true when it ended with status 0.
bool run(const std::string& command, const std::filesystem::path& log) {
    const int status = std::system(("(" + command + ") > " + quoted(log.string()) + " 2>&1").c_str());
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Toolchain {
    std::string compiler, options, entry, library;
};

// The translation unit of a fragment: the public headers, then the block inside a function,
// after the declarations it is given.
std::string fragment_unit(const Block& b, const std::string& line_mark) {
    return "#include \"recio/recio.h\"\n#include \"recio/statements.h\"\n\n#include <cstdint>\n"
           "#include <string_view>\n\nusing namespace recio;\n\nnamespace {\n[[maybe_unused]] void fragment() {\n" +
           b.given + line_mark + b.text + "}\n}  // namespace\n";
}

// The bytes an output block stands for: each of its lines is a line of the console, which
// ends in CR LF.
std::string console_bytes(const std::string& text) {
    std::string bytes;
    for (char c : text) bytes += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return bytes;
}

std::string visible(std::string_view bytes) {
    std::string out;
    for (char c : bytes) out += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}

// What became of a C++ block: built or not, and whether it is a program.
struct Built {
    bool ok = false;
    bool program = false;
};

Built build_block(const Block& b, const std::string& page_path, const Toolchain& tc, const std::filesystem::path& dir) {
    const std::string where = page_path + ":" + std::to_string(b.line);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const bool with_entry = defines(b.text, "program_main");
    const bool program = with_entry || defines(b.text, "main");
    const bool fragment = !program && !has_include(b.text);
    // Messages of the compiler name the page and its line.
    const std::string line_mark = "#line " + std::to_string(b.line + 1) + " \"" + page_path + "\"\n";
    write_all(dir / "block.cpp", fragment ? fragment_unit(b, line_mark) : line_mark + b.text);
    std::string command = tc.compiler + " " + tc.options + (fragment ? " -Wno-unused" : "") + " " +
                          quoted((dir / "block.cpp").string());
    if (program)
        command += " -o " + quoted((dir / "program").string()) + (with_entry ? " " + tc.entry : "") + " " +
                   tc.library + " -lm";
    else
        command += " -c -o " + quoted((dir / "block.o").string());
    if (!run(command, dir / "build.log")) {
        std::printf("FAIL %s: the block does not build (%s):\n%s", where.c_str(),
                    fragment ? "a fragment" : program ? "a program" : "a translation unit",
                    read_all(dir / "build.log").c_str());
        return {false, program};
    }
    std::printf("PASS %s: built (%s)\n", where.c_str(),
                fragment ? "a fragment" : program ? "a program" : "a translation unit");
    return {true, program};
}

// Runs the program built in dir with the input block (none: empty standard input) and
// compares what it prints with the output block; true when they agree.
bool check_output(const std::filesystem::path& dir, const Block* input, const Block& output, const std::string& page_path) {
    const std::string where = page_path + ":" + std::to_string(output.line);
    const std::filesystem::path out = dir / "stdout", in = dir / "stdin";
    write_all(in, input ? input->text : "");
    const std::string command = "cd " + quoted(dir.string()) + " && ./program < " + quoted(in.string()) + " > " +
                                quoted(out.string());
    if (!run(command, dir / "run.log")) {
        std::printf("FAIL %s: the program before the output block does not end with status 0:\n%s", where.c_str(),
                    read_all(dir / "run.log").c_str());
        return false;
    }
    const std::string expected = console_bytes(output.text), actual = read_all(out);
    if (expected != actual) {
        std::printf("FAIL %s: the program prints other bytes than the output block\n  expected: %s\n  actual:   %s\n",
                    where.c_str(), visible(expected).c_str(), visible(actual).c_str());
        return false;
    }
    std::printf("PASS %s: the program prints the output block\n", where.c_str());
    return true;
}

int build_blocks(const std::string& page_path, const Toolchain& tc, const std::filesystem::path& work) {
    const std::vector<Block> blocks = blocks_of(read_all(page_path));
    int failures = 0, built = 0;
    std::filesystem::path program;  // the folder of the last C++ program of the page, if it built
    bool program_failed = false;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Block& b = blocks[i];
        if (is_cpp(b)) {
            ++built;
            const std::filesystem::path dir = work / ("block-" + std::to_string(b.line));
            const Built result = build_block(b, page_path, tc, dir);
            if (!result.ok) ++failures;
            if (result.program) {
                program = result.ok ? dir : std::filesystem::path();
                program_failed = !result.ok;
            }
        } else if (language_of(b) == "output") {
            const Block* input = i > 0 && language_of(blocks[i - 1]) == "input" ? &blocks[i - 1] : nullptr;
            if (program.empty() && !program_failed) {
                std::printf("FAIL %s:%d: an output block with no C++ program before it\n", page_path.c_str(), b.line);
                ++failures;
            } else if (!program.empty() && !check_output(program, input, b, page_path)) {
                ++failures;
            }
        }
    }
    std::printf("%s: %d C++ blocks, %d failures\n", page_path.c_str(), built, failures);
    return failures == 0 ? 0 : 1;
}

int write_project(const std::string& page_path, const std::filesystem::path& dir) {
    int written = 0;
    for (const Block& b : blocks_of(read_all(page_path))) {
        const std::string name = attribute(b, "file");
        if (name.empty()) continue;
        write_all(dir / name, b.text);
        ++written;
    }
    if (written == 0) std::printf("%s: no block names a file (file=NAME)\n", page_path.c_str());
    return written == 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string toolchain, work, project, page;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--toolchain" && i + 1 < argc) toolchain = argv[++i];
        else if (a == "--work" && i + 1 < argc) work = argv[++i];
        else if (a == "--project" && i + 1 < argc) project = argv[++i];
        else page = a;
    }
    if (page.empty() || (project.empty() && (toolchain.empty() || work.empty()))) {
        std::fputs("usage: recio-docs-blocks (--toolchain FILE --work DIR | --project DIR) PAGE.md\n", stderr);
        return 2;
    }
    if (!project.empty()) return write_project(page, project);
    std::istringstream lines(read_all(toolchain));
    Toolchain tc;
    std::getline(lines, tc.compiler);
    std::getline(lines, tc.options);
    std::getline(lines, tc.entry);
    std::getline(lines, tc.library);
    return build_blocks(page, tc, work);
}
