// Any text as a DOS name, taken apart and looked up on drive C: over a real directory tree with
// FIFOs and links into it, out of it, to its parent and to nowhere. A name taken apart is DOS's
// own spelling of parts the user typed, nothing cut, and reads back as itself; a host file is
// always a regular file inside the drive's directory reached through no link (its path is its
// canonical path), a file said to be missing really is, and looking up changes nothing.
//
// Input: the number of entries of the tree, four bytes for each (the directory it goes in, its
// name, the case of its letters, what it is), then DOS names, one per line.
#include "FuzzInput.hpp"
#include "TemporaryDirectory.hpp"

#include "console/files/DosDrive.hpp"
#include "console/files/DosNames.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using console::DosPath;
using console::ErrorCode;
using console::HostFile;
using fuzzing::check;
using fuzzing::fail;
using fuzzing::FuzzInput;

namespace fs = std::filesystem;

constexpr std::size_t nameLength = 8;
constexpr std::size_t extensionLength = 3;
// The dot is absent because isDosPart splits at the first one and looks for a second separately.
constexpr std::string_view forbidden = "\"*+,:;<=>?[]|\\/ ";
// Compared with the name without its extension, so CON.TXT is refused as well as CON.
constexpr std::array<std::string_view, 12> deviceNames = {
    "CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};

// Some of these fit eight and three characters and others do not: abcdefghij.k has ten letters
// before the dot, a.bcde has four after it, and x.y.z has a second dot.
constexpr std::array<std::string_view, 16> entryNames{
    "autoexec.bat", "a",     "b.txt",       "dir",          "sub",    "x.y.z",
    "test.bat",     "con",   "long name.t", "abcdefghij.k", "a.bcde", "drive",
    "...",          "name ", "caf\xc3\xa9", "prompt.txt",
};

// The drive, a directory beside it whose name starts with the drive's, and one outside it.
struct Place {
    // Members are initialised in the order declared, so scratch must stay first, and base before
    // the paths built from it.
    testing_support::TemporaryDirectory scratch =
        testing_support::TemporaryDirectory::afterLeftovers("fuzz", fs::temp_directory_path());
    fs::path base = scratch.path();
    fs::path drive = base / "drive";
    fs::path driveLink = base / "link-to-drive";
    // As text this path begins with the drive's whole path, so only a comparison that includes the
    // next slash tells the two apart.
    fs::path sibling = base / "drive2";
    fs::path outside = base / "outside";

    Place() {
        fs::create_directory(sibling);
        fs::create_directory(outside);
        fs::create_directory(outside / "sub");
        touch(sibling / "autoexec.bat");
        touch(outside / "autoexec.bat");
        // The link dangles until buildTree makes the drive, and works again after each rebuild
        // because the drive's path stays the same.
        fs::create_directory_symlink(drive, driveLink);
    }

    // Never waits: the path may be a FIFO already.
    static void touch(const fs::path &path) {
        // With O_NONBLOCK, opening a FIFO that has no reader fails at once. Without O_EXCL a
        // dangling link is followed, so touching a link to "nowhere" makes a file of that name
        // beside the link.
        const int descriptor =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            ::close(descriptor);
        }
    }
};

Place &place() {
    // Built at the first call and shared by all inputs of the process; buildTree makes just the
    // drive directory anew.
    static Place place;
    return place;
}

// Bit index % 8 of the mask turns the letter at that index into upper case: mask 0x05 makes
// "a.txt" into "A.Txt", and 0xFF raises every ASCII letter. Other bytes, those above 127 included,
// stay as they are whatever the locale.
std::string withCase(std::string_view name, std::uint8_t mask) {
    std::string spelt(name);
    for (std::size_t index = 0; index < spelt.size(); ++index) {
        const char character = spelt[index];
        if ((mask >> (index % 8) & 1) && character >= 'a' && character <= 'z') {
            spelt[index] = static_cast<char>(character - 'a' + 'A');
        }
    }
    return spelt;
}

// Builds the tree the input describes; entries that cannot be made are left out.
void buildTree(FuzzInput &input) {
    const Place &where = place();
    std::error_code ignored;
    // Removes the previous input's tree. Links are removed and not followed, so the directories
    // they lead to keep their contents.
    fs::remove_all(where.drive, ignored);
    fs::create_directory(where.drive);
    // Holds real directories only, never links to them, so no entry is placed outside the drive by
    // way of a link.
    std::vector<fs::path> directories{where.drive};
    const std::size_t entries = input.below(16);
    for (std::size_t count = 0; count < entries; ++count) {
        // This reference may dangle once push_back below grows the vector; path is built before
        // that, and parent is not used afterwards.
        const fs::path &parent = directories[input.below(directories.size())];
        const std::string name = withCase(entryNames[input.below(entryNames.size())], input.byte());
        const fs::path path = parent / name;
        // Gives 0 to 14. Plain files and directories own two values each, and 14 falls to the
        // default case.
        const std::uint8_t kind = input.byte() % 15;
        std::error_code error;
        switch (kind) {
        case 0:
        case 1:
            Place::touch(path);
            break;
        case 2:
        case 3:
            // False when the name is taken, even by a link to a directory, so each directory is
            // listed once.
            if (fs::create_directory(path, error)) {
                directories.push_back(path);
            }
            break;
        case 4:
            // A relative target counts from the directory that holds the link: directly in the
            // drive, ".." leads to base, while one level down it leads to the drive itself.
            fs::create_directory_symlink("..", path, error);
            break;
        case 5:
            fs::create_directory_symlink("../..", path, error);
            break;
        case 6:
            fs::create_directory_symlink(where.outside, path, error);
            break;
        case 7:
            fs::create_symlink(where.outside / "autoexec.bat", path, error);
            break;
        case 8:
            fs::create_directory_symlink(where.sibling, path, error);
            break;
        case 9:
            fs::create_directory_symlink("/", path, error);
            break;
        case 10:
            fs::create_directory_symlink(".", path, error);
            break;
        case 11:
            fs::create_symlink("nowhere", path, error);
            break;
        case 12:
            // A link to its own name, which can never be resolved.
            fs::create_symlink(name, path, error);
            break;
        // A lookup that opened this for reading in the ordinary way would wait for a writer.
        case 13:
            ::mkfifo(path.c_str(), 0666);
            break;
        default:
            // Links to a sibling entry by name, which may be missing, made later, or a link
            // itself. This kind reads two more bytes than the others.
            fs::create_symlink(withCase(entryNames[input.below(entryNames.size())], input.byte()),
                               path, error);
            break;
        }
    }
}

// Every entry under the drive with what it is, links not followed.
std::set<std::string> treeOf(const fs::path &root) {
    std::set<std::string> tree;
    // The iterator does not descend into linked directories by default, so a link to "." or ".."
    // cannot make the walk endless.
    for (const auto &entry : fs::recursive_directory_iterator(root)) {
        tree.insert(entry.path().string() + " " +
                    std::to_string(static_cast<int>(entry.symlink_status().type())));
    }
    return tree;
}

// Splits at the first dot, so the name itself can hold none. "A." fails because a dot needs an
// extension after it; in "X.Y.Z" the extension "Y.Z" is short enough, and only the search for a
// second dot refuses it.
bool isDosPart(const std::string &part) {
    const std::size_t dot = part.find('.');
    const std::string name = part.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : part.substr(dot + 1);
    const auto usable = [](char character) {
        const auto code = static_cast<unsigned char>(character);
        return code >= ' ' && code < 128 && !(character >= 'a' && character <= 'z') &&
               forbidden.find(character) == std::string_view::npos;
    };
    return !name.empty() && name.size() <= nameLength && name.back() != ' ' &&
           (dot == std::string::npos ||
            (!extension.empty() && extension.size() <= extensionLength && extension.back() != ' ' &&
             extension.find('.') == std::string::npos)) &&
           std::all_of(name.begin(), name.end(), usable) &&
           std::all_of(extension.begin(), extension.end(), usable) &&
           std::find(deviceNames.begin(), deviceNames.end(), name) == deviceNames.end();
}

// A typed part as DOS spells it, with nothing cut: upper case, blanks at the end of the name and
// of the extension dropped.
std::string spelt(std::string_view typed) {
    std::string upper = withCase(typed, 0xFF);
    const auto unpadded = [](std::string field) {
        // For a field that is all blanks or empty, find_last_not_of gives npos; adding 1 wraps to
        // 0 and the whole field is erased.
        field.erase(field.find_last_not_of(' ') + 1);
        return field;
    };
    const std::size_t dot = upper.find('.');
    // The two fields are trimmed separately: "test .b " becomes "TEST.B", and "a." becomes "A"
    // without its dot.
    const std::string name = unpadded(upper.substr(0, dot));
    const std::string extension = dot == std::string::npos ? "" : unpadded(upper.substr(dot + 1));
    return extension.empty() ? name : name + "." + extension;
}

// Gives at least one part, and empty ones too: "a\b/" yields "a", "b" and "". The parts are views
// into the caller's text, which must outlive them.
std::vector<std::string_view> typedParts(std::string_view name) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t end = std::min(name.find_first_of("\\/", from), name.size());
        parts.push_back(name.substr(from, end - from));
        if (end == name.size()) {
            return parts;
        }
        from = end + 1;
    }
}

std::string joined(const DosPath &path, std::string_view separator) {
    std::string name;
    for (const std::string &part : path) {
        name += (name.empty() ? "" : std::string(separator)) + part;
    }
    return name;
}

bool hasByteOutsideAscii(std::string_view name) {
    return std::any_of(name.begin(), name.end(), [](char character) {
        const auto code = static_cast<unsigned char>(character);
        // Control characters below the blank count as well, while 127 does not.
        return code < ' ' || code >= 128;
    });
}

// The name taken apart, checked; nothing when it gives an error.
std::variant<DosPath, ErrorCode> checkParse(std::string_view name) {
    const auto parsed = console::parseDosName(name);
    if (const auto *error = std::get_if<ErrorCode>(&parsed)) {
        check(*error == ErrorCode::badFileNumber || *error == ErrorCode::diskNotReady,
              "a name gave an error other than Bad file number or Disk not Ready");
        if (hasByteOutsideAscii(name)) {
            // This error takes precedence over the drive letter: a control character after "D:"
            // must not be reported as Disk not Ready.
            check(*error == ErrorCode::badFileNumber,
                  "a name with a control character or a byte above 127 is not a bad file number");
        }
        if (*error == ErrorCode::diskNotReady) {
            check(name.size() >= 2 && name[1] == ':' && name[0] != 'C' && name[0] != 'c',
                  "Disk not Ready without another drive");
            // Another drive may be reported only when the rest of the name is usable, so the same
            // text after "C:" has to parse.
            const auto onC = console::parseDosName("C:" + std::string(name.substr(2)));
            check(std::holds_alternative<DosPath>(onC),
                  "a name that is Disk not Ready on its drive is no name on C:");
        }
        return parsed;
    }
    const DosPath &path = std::get<DosPath>(parsed);
    check(!path.empty(), "a name taken apart has no parts");
    check(!hasByteOutsideAscii(name), "a name with a control character was taken");
    for (const std::string &part : path) {
        if (!isDosPart(part)) {
            fail("the part \"" + part + "\" is not spelt as DOS spells names");
        }
    }
    // Nothing is cut to fit: every part is one the user typed.
    const auto typed = typedParts(name.size() >= 2 && name[1] == ':' ? name.substr(2) : name);
    // One direction only: each parsed part must match some typed part, but typed parts may be
    // absent from the result.
    for (const std::string &part : path) {
        if (std::none_of(typed.begin(), typed.end(),
                         [&](std::string_view typedPart) { return spelt(typedPart) == part; })) {
            fail("the part \"" + part + "\" is no part of the name typed");
        }
    }
    // A bare name, one from the root and one with the drive letter in either case must all give
    // the same path, with either slash.
    for (const std::string prefix : {"", "\\", "C:", "c:\\", "C:/"}) {
        const auto again = console::parseDosName(prefix + joined(path, "\\"));
        check(std::holds_alternative<DosPath>(again) && std::get<DosPath>(again) == path,
              "a name taken apart does not read back as itself");
    }
    return parsed;
}

bool isInside(const std::string &root, const std::string &path) {
    // The added slash keeps "drive2" from counting as inside "drive". The root itself counts as
    // inside.
    return path == root || path.starts_with(root + "/");
}

std::string canonical(const std::string &path) {
    std::error_code error;
    const fs::path resolved = fs::canonical(path, error);
    // The empty string stands for failure, such as a missing file or a loop of links. Callers
    // compare it with a path already found to lie inside the drive, so it never matches.
    return error ? std::string() : resolved.string();
}

void checkHostFile(const console::DosDrive &drive, std::string_view name,
                   const std::variant<DosPath, ErrorCode> &parsed) {
    // The real directory, even when the drive was opened through the link or with a slash at the
    // end; the paths given back must still start here.
    const std::string root = place().drive.string();
    const auto found = drive.hostFile(name);
    if (const auto *error = std::get_if<ErrorCode>(&parsed)) {
        // Both ways of reading a name must agree on the error, so parsed has to come from this
        // same name.
        check(std::holds_alternative<ErrorCode>(found) && std::get<ErrorCode>(found) == *error,
              "a name that cannot be taken apart gave no error, or another one, on the drive");
        return;
    }
    if (const auto *error = std::get_if<ErrorCode>(&found)) {
        check(*error == ErrorCode::tooManyFiles, "a usable name gave an error other than 67");
        return;
    }
    const HostFile &file = std::get<HostFile>(found);
    if (!isInside(root, file.path) || file.path == root) {
        fail("\"" + std::string(name) + "\" leads to " + file.path + ", outside " + root);
    }
    if (file.exists) {
        // Equality means that no part of the path is a link. A FIFO or a directory also passes
        // this, which is why the type is checked next.
        if (canonical(file.path) != file.path) {
            fail("the host file " + file.path + " is not where its links lead");
        }
        struct stat status {};
        check(::lstat(file.path.c_str(), &status) == 0 && S_ISREG(status.st_mode),
              "an existing host file is no plain file");
        return;
    }
    // A slash is certain to be found, since the path was just shown to lie below the root.
    const std::size_t slash = file.path.rfind('/');
    const std::string directory = file.path.substr(0, slash);
    const std::string last = file.path.substr(slash + 1);
    // A missing file has no canonical path, so its directory is tested instead. It must exist,
    // because a failed lookup gives an empty string.
    if (canonical(directory) != directory || !isInside(root, directory)) {
        fail("the directory of a new file, " + directory + ", is not inside the drive");
    }
    check(last == std::get<DosPath>(parsed).back(), "a new file is not named as DOS spells it");
    struct stat status {};
    // lstat sees the name itself, so even a dangling link counts as existing. errno is read only
    // after a failure, and any error but ENOENT fails the check too.
    if (::lstat(file.path.c_str(), &status) == 0 || errno != ENOENT) {
        fail("\"" + std::string(name) + "\" is said to be missing, but " + file.path + " exists");
    }
    // The host tells upper from lower case and DOS does not: with "b.txt" in the directory, lstat
    // finds no "B.TXT", yet the name is taken. An entry of any type counts, links and FIFOs
    // included.
    for (const auto &entry : fs::directory_iterator(directory)) {
        std::string upper = entry.path().filename().string();
        std::transform(upper.begin(), upper.end(), upper.begin(), [](char character) {
            return character >= 'a' && character <= 'z' ? static_cast<char>(character - 32)
                                                        : character;
        });
        if (upper == last) {
            fail("\"" + std::string(name) + "\" is said to be missing, but " +
                 entry.path().string() + " has its name");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzInput input(data, size);
    // Must run first, as it takes its bytes from the front. Past the end bytes read as 0, so an
    // empty input gives an empty drive, the first root form and one empty name.
    buildTree(input);
    // One byte between the tree and the names chooses how the drive's directory is given: plainly,
    // with a slash at the end, or through a link.
    const std::uint8_t rootForm = input.byte() % 3;
    const Place &where = place();
    const std::string root = rootForm == 0   ? where.drive.string()
                             : rootForm == 1 ? where.drive.string() + "/"
                                             : where.driveLink.string();
    console::PosixFileSystem fileSystem;
    auto opened = console::DosDrive::open(fileSystem, root);
    check(opened.ok(), "the drive folder cannot be opened");
    const console::DosDrive &drive = opened.value();
    // Taken after the drive is opened, so the comparison at the end covers the lookups alone.
    const std::set<std::string> before = treeOf(where.drive);

    // Holds the text that the name views below point into. A newline at the end leads to one more,
    // empty name, which is checked like the others.
    const std::string names = input.rest();
    std::size_t from = 0;
    for (;;) {
        const std::size_t end = std::min(names.find('\n', from), names.size());
        const std::string_view name = std::string_view(names).substr(from, end - from);
        checkHostFile(drive, name, checkParse(name));
        if (end == names.size()) {
            break;
        }
        from = end + 1;
    }
    check(treeOf(where.drive) == before, "looking names up changed the drive");
    // The two are "sub" and "autoexec.bat" from Place's constructor; the tree's links to the
    // outside lead to things that already exist, so building it adds none.
    check(treeOf(where.outside).size() == 2, "looking names up changed the directory outside");
    return 0;
}
