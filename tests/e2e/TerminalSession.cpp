#include "TerminalSession.hpp"

#include <vterm.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utmp.h>

extern char **environ;

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

constexpr TerminalSession::Timeout pumpSlice{10};

void fail(const char *what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// Variables that would make the run depend on the test's own environment.
bool replacedVariable(std::string_view entry) {
    for (const std::string_view name :
         {"TERM=", "LINES=", "COLUMNS=", "ESCDELAY=", "LANG=", "LANGUAGE=", "LC_"}) {
        if (entry.starts_with(name)) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> programEnvironment(const SessionOptions &options) {
    std::vector<std::string> variables;
    for (char **entry = environ; *entry != nullptr; ++entry) {
        if (!replacedVariable(*entry)) {
            variables.emplace_back(*entry);
        }
    }
    variables.push_back("TERM=" + options.term);
    variables.push_back("LANG=C.UTF-8");
    for (const auto &[name, value] : options.environment) {
        std::erase_if(variables, [&](const std::string &v) { return v.starts_with(name + "="); });
        variables.push_back(name + "=" + value);
    }
    return variables;
}

std::vector<char *> pointers(std::vector<std::string> &texts) {
    std::vector<char *> result;
    for (std::string &text : texts) {
        result.push_back(text.data());
    }
    result.push_back(nullptr);
    return result;
}

TerminalColour colourOf(const VTermColor &colour, bool foreground) {
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
        return {};
    }
    if (VTERM_COLOR_IS_INDEXED(&colour)) {
        return TerminalColour::palette(colour.indexed.idx);
    }
    TerminalColour rgb;
    rgb.kind = TerminalColour::Kind::rgb;
    rgb.red = colour.rgb.red;
    rgb.green = colour.rgb.green;
    rgb.blue = colour.rgb.blue;
    return rgb;
}

} // namespace

bool sameModes(const termios &a, const termios &b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
           cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

TerminalSession::TerminalSession(SessionOptions options) : options_(std::move(options)) {
    std::string pattern = (std::filesystem::temp_directory_path() / "prompt-designer-e2e-XXXXXX");
    if (mkdtemp(pattern.data()) == nullptr) {
        fail("mkdtemp");
    }
    directory_ = pattern;

    vterm_ = vterm_new(options_.rows, options_.columns);
    vterm_set_utf8(vterm_, 1);
    vtermScreen_ = vterm_obtain_screen(vterm_);
    vterm_screen_enable_altscreen(vtermScreen_, 1);
    static const VTermScreenCallbacks callbacks = {
        .damage = nullptr,
        .moverect = nullptr,
        .movecursor = nullptr,
        .settermprop = [](VTermProp prop, VTermValue *value,
                          void *self) { return onTermProp(prop, value, self); },
        .bell = onBell,
        .resize = nullptr,
        .sb_pushline = nullptr,
        .sb_popline = nullptr,
    };
    vterm_screen_set_callbacks(vtermScreen_, &callbacks, this);
    vterm_screen_reset(vtermScreen_, 1);
    if (!options_.shownBefore.empty()) {
        vterm_input_write(vterm_, options_.shownBefore.data(), options_.shownBefore.size());
    }
}

TerminalSession::~TerminalSession() {
    if (child_ > 0 && !exitStatus_) {
        kill(child_, SIGKILL);
        reap(0);
    }
    if (master_ >= 0) {
        close(master_);
    }
    if (slave_ >= 0) {
        close(slave_);
    }
    vterm_free(vterm_);
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

int TerminalSession::onTermProp(int prop, void *value, void *self) {
    auto *session = static_cast<TerminalSession *>(self);
    const auto *v = static_cast<const VTermValue *>(value);
    if (prop == VTERM_PROP_CURSORVISIBLE) {
        session->cursorVisible_ = v->boolean;
    } else if (prop == VTERM_PROP_CURSORSHAPE) {
        session->cursorShape_ = v->number == VTERM_PROP_CURSORSHAPE_UNDERLINE
                                    ? CursorShape::underline
                                : v->number == VTERM_PROP_CURSORSHAPE_BAR_LEFT ? CursorShape::bar
                                                                               : CursorShape::block;
    } else if (prop == VTERM_PROP_ALTSCREEN) {
        session->alternateScreen_ = v->boolean;
    }
    return 1;
}

int TerminalSession::onBell(void *self) {
    ++static_cast<TerminalSession *>(self)->bells_;
    return 1;
}

void TerminalSession::startProgram() {
    if (child_ > 0) {
        throw std::logic_error("the program has already been started");
    }
    winsize size{};
    size.ws_row = static_cast<unsigned short>(options_.rows);
    size.ws_col = static_cast<unsigned short>(options_.columns);
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
        fail("openpty");
    }
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    if (tcgetattr(slave_, &modesBefore_) != 0) {
        fail("tcgetattr");
    }

    std::vector<std::string> argumentTexts{PROMPT_DESIGNER_BINARY};
    argumentTexts.insert(argumentTexts.end(), options_.arguments.begin(), options_.arguments.end());
    std::vector<std::string> environmentTexts = programEnvironment(options_);
    std::vector<char *> argv = pointers(argumentTexts);
    std::vector<char *> envp = pointers(environmentTexts);
    const std::string directory = directory_.string();

    child_ = fork();
    if (child_ < 0) {
        fail("fork");
    }
    if (child_ == 0) {
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGPIPE, SIGTSTP}) {
            std::signal(number, SIG_DFL);
        }
        if (options_.controllingTerminal) {
            if (login_tty(dup(slave_)) != 0) {
                _exit(127);
            }
        } else if (setsid() < 0 || dup2(slave_, STDIN_FILENO) < 0 ||
                   dup2(slave_, STDOUT_FILENO) < 0 || dup2(slave_, STDERR_FILENO) < 0) {
            _exit(127);
        }
        if (chdir(directory.c_str()) != 0) {
            _exit(127);
        }
        close(slave_);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
}

namespace {

VTermKey vtermKey(Key key) {
    switch (key) {
    case Key::enter:
        return VTERM_KEY_ENTER;
    case Key::tab:
        return VTERM_KEY_TAB;
    case Key::backspace:
        return VTERM_KEY_BACKSPACE;
    case Key::escape:
        return VTERM_KEY_ESCAPE;
    case Key::up:
        return VTERM_KEY_UP;
    case Key::down:
        return VTERM_KEY_DOWN;
    case Key::left:
        return VTERM_KEY_LEFT;
    case Key::right:
        return VTERM_KEY_RIGHT;
    case Key::insert:
        return VTERM_KEY_INS;
    case Key::del:
        return VTERM_KEY_DEL;
    case Key::home:
        return VTERM_KEY_HOME;
    case Key::end:
        return VTERM_KEY_END;
    case Key::pageUp:
        return VTERM_KEY_PAGEUP;
    case Key::pageDown:
        return VTERM_KEY_PAGEDOWN;
    }
    throw std::invalid_argument("unknown key");
}

VTermModifier vtermModifiers(int modifiers) {
    return static_cast<VTermModifier>(modifiers);
}

std::vector<char32_t> codePoints(std::string_view text) {
    std::vector<char32_t> result;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length && i + static_cast<std::size_t>(k) < text.size(); ++k) {
            c = (c << 6) |
                (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
        }
        result.push_back(c);
        i += static_cast<std::size_t>(length);
    }
    return result;
}

} // namespace

void TerminalSession::pressKey(Key key, int modifiers) {
    vterm_keyboard_key(vterm_, vtermKey(key), vtermModifiers(modifiers));
    sendTerminalOutput();
}

void TerminalSession::pressFunctionKey(int number, int modifiers) {
    vterm_keyboard_key(vterm_, static_cast<VTermKey>(VTERM_KEY_FUNCTION(number)),
                       vtermModifiers(modifiers));
    sendTerminalOutput();
}

void TerminalSession::typeText(std::string_view text, int modifiers) {
    for (const char32_t c : codePoints(text)) {
        vterm_keyboard_unichar(vterm_, static_cast<std::uint32_t>(c), vtermModifiers(modifiers));
    }
    sendTerminalOutput();
}

void TerminalSession::sendBytes(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(master_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR || errno == EAGAIN) {
                pump(pumpSlice);
                continue;
            }
            fail("write to the terminal");
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void TerminalSession::resize(int rows, int columns) {
    options_.rows = rows;
    options_.columns = columns;
    vterm_set_size(vterm_, rows, columns);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    if (ioctl(master_, TIOCSWINSZ, &size) != 0) {
        fail("TIOCSWINSZ");
    }
}

void TerminalSession::sendSignal(int number) {
    if (child_ > 0 && !exitStatus_) {
        kill(child_, number);
    }
}

void TerminalSession::stopProgram() {
    if (child_ <= 0 || exitStatus_) {
        throw std::logic_error("the program is not running");
    }
    kill(child_, SIGSTOP);
    // Also wakes when the program has ended meanwhile, which leaves it for reap().
    siginfo_t info{};
    while (waitid(P_PID, static_cast<id_t>(child_), &info, WSTOPPED | WEXITED | WNOWAIT) != 0) {
        if (errno != EINTR) {
            fail("waitid");
        }
    }
    if (info.si_code != CLD_STOPPED) {
        throw std::logic_error("the program ended instead of stopping");
    }
}

void TerminalSession::continueProgram() {
    if (child_ > 0 && !exitStatus_) {
        kill(child_, SIGCONT);
    }
}

void TerminalSession::sendTerminalOutput() {
    char buffer[256];
    std::size_t length;
    while ((length = vterm_output_read(vterm_, buffer, sizeof buffer)) > 0) {
        sendBytes(std::string_view(buffer, length));
    }
}

void TerminalSession::pump(Timeout wait) {
    if (master_ < 0) {
        return;
    }
    pollfd readable{master_, POLLIN, 0};
    if (poll(&readable, 1, static_cast<int>(wait.count())) <= 0) {
        return;
    }
    char buffer[65536];
    ssize_t count;
    while ((count = read(master_, buffer, sizeof buffer)) > 0) {
        output_.append(buffer, static_cast<std::size_t>(count));
        vterm_input_write(vterm_, buffer, static_cast<std::size_t>(count));
        sendTerminalOutput();
    }
}

void TerminalSession::reap(int options) {
    if (child_ <= 0 || exitStatus_) {
        return;
    }
    int status = 0;
    if (waitpid(child_, &status, options) == child_) {
        exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
}

bool TerminalSession::running() {
    reap(WNOHANG);
    return child_ > 0 && !exitStatus_;
}

bool TerminalSession::waitUntil(const std::function<bool()> &condition, Timeout timeout) {
    const auto end = Clock::now() + timeout;
    for (;;) {
        pump(Timeout{0});
        if (condition()) {
            return true;
        }
        if (Clock::now() >= end) {
            return false;
        }
        pump(pumpSlice);
    }
}

bool TerminalSession::waitFor(const std::function<bool(const ScreenSnapshot &)> &condition,
                              Timeout timeout) {
    return waitUntil([&] { return condition(screen()); }, timeout);
}

bool TerminalSession::waitForText(int row, int column, std::string_view text, Timeout timeout) {
    return waitFor(
        [&](const ScreenSnapshot &shown) {
            return shown.text(row, column, static_cast<int>(shown.columns - column + 1))
                .starts_with(text);
        },
        timeout);
}

bool TerminalSession::waitForBells(int count, Timeout timeout) {
    return waitUntil([&] { return bells_ >= count; }, timeout);
}

void TerminalSession::settle(Timeout quiet) {
    auto size = output_.size();
    auto quietSince = Clock::now();
    while (Clock::now() - quietSince < quiet) {
        pump(pumpSlice);
        if (output_.size() != size) {
            size = output_.size();
            quietSince = Clock::now();
        }
    }
}

std::optional<int> TerminalSession::waitForExit(Timeout timeout) {
    const bool ended = waitUntil([&] { return !running(); }, timeout);
    pump(Timeout{0});
    if (!ended) {
        return std::nullopt;
    }
    return exitStatus_;
}

void TerminalSession::closeTerminal() {
    if (master_ >= 0) {
        pump(Timeout{0});
        close(master_);
        master_ = -1;
    }
}

namespace {

// User and system time of a process from /proc/<pid>/stat: the fields after the name, which is
// in brackets and may itself hold blanks and brackets.
std::optional<long> processCpuTicks(pid_t process) {
    std::ifstream file("/proc/" + std::to_string(process) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream fields(stat.substr(nameEnd + 1));
    // state, ppid, pgrp, session, tty_nr, tpgid, flags, minflt, cminflt, majflt, cmajflt,
    // then utime and stime.
    constexpr int fieldsBeforeTimes = 11;
    std::string skipped;
    for (int i = 0; i < fieldsBeforeTimes; ++i) {
        fields >> skipped;
    }
    long user = 0;
    long system = 0;
    if (!(fields >> user >> system)) {
        return std::nullopt;
    }
    return user + system;
}

} // namespace

std::optional<long> TerminalSession::cpuTicksAtExit(Timeout timeout) {
    if (child_ <= 0 || exitStatus_) {
        throw std::logic_error("the program is not running");
    }
    const auto end = Clock::now() + timeout;
    for (;;) {
        // Left a zombie, so that its times can still be read; reaped later as usual.
        siginfo_t info{};
        if (waitid(P_PID, static_cast<id_t>(child_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == child_) {
            return processCpuTicks(child_);
        }
        if (Clock::now() >= end) {
            return std::nullopt;
        }
        if (master_ >= 0) {
            pump(pumpSlice);
        } else {
            std::this_thread::sleep_for(pumpSlice);
        }
    }
}

termios TerminalSession::modesNow() const {
    termios modes{};
    if (tcgetattr(slave_, &modes) != 0) {
        fail("tcgetattr");
    }
    return modes;
}

ScreenSnapshot TerminalSession::screen() const {
    ScreenSnapshot snapshot;
    snapshot.rows = options_.rows;
    snapshot.columns = options_.columns;
    snapshot.cells.reserve(static_cast<std::size_t>(snapshot.rows * snapshot.columns));
    for (int row = 0; row < snapshot.rows; ++row) {
        for (int column = 0; column < snapshot.columns; ++column) {
            VTermScreenCell cell{};
            vterm_screen_get_cell(vtermScreen_, VTermPos{row, column}, &cell);
            SnapshotCell shown;
            shown.glyph = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
            shown.foreground = colourOf(cell.fg, true);
            shown.background = colourOf(cell.bg, false);
            shown.bold = cell.attrs.bold;
            shown.blink = cell.attrs.blink;
            shown.reverse = cell.attrs.reverse;
            snapshot.cells.push_back(shown);
        }
    }
    VTermPos cursor{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &cursor);
    snapshot.cursorRow = cursor.row + 1;
    snapshot.cursorColumn = cursor.col + 1;
    snapshot.cursorVisible = cursorVisible_;
    snapshot.cursorShape = cursorShape_;
    snapshot.alternateScreen = alternateScreen_;
    return snapshot;
}

} // namespace e2e
