/*
 * Saves a played game as a text file, one keyed line for each fact, and reads such a file back
 * with strict checks. Write lists the starting conditions, then the events by frame, then the
 * frame count and the final state. Read checks the first line and its version, then passes the
 * rest of the stream to ReadAll, which asks a LineReader for the keys in exactly the order Write
 * puts them. Small parsers turn the words into values and refuse what is out of range. The digest
 * functions reduce the design data and a save to short strings that can be compared.
 */
#include "app/lib/Recording.h"

#include "platform/AtomicFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Write puts this number on the first line and Read refuses a file with another one, so it must
// change whenever the lines change their meaning or order.
constexpr int Version = 1;
constexpr const char* FirstLine = "munch-squad recording ";
// A month of play and its start-up: the longest run the command line allows.
constexpr std::int64_t MaxFrames = (30LL * 24 * 3600 + 11) * 60;
// 16 MiB, counted in decoded bytes.
constexpr std::size_t MaxSaveBytes = 16 << 20;
constexpr int MaxScreenSide = 16384;
// Both are limits on the absolute value, so negative coordinates and notches pass too.
constexpr float MaxCoordinate = 1e6f, MaxNotches = 1e4f;

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Three bytes make a 24-bit word, which is cut into four 6-bit letters. A short last group is
// filled up with zero bits and '='. The single byte "M" (0x4D) gives the word 0x4D0000 and the
// text "TQ==".
std::string Base64(const std::string& bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 3; ++k)
            word = word << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        // n bytes need n + 1 letters to hold their bits, hence k <= n; the places left over become
        // '='.
        for (std::size_t k = 0; k < 4; ++k)
            out += k <= n ? Alphabet[word >> (18 - 6 * k) & 63] : '=';
    }
    return out;
}

bool FromBase64(const std::string& text, std::string& out)
{
    // The size is judged from the text's length, before anything is decoded, so an oversized save
    // costs no memory here.
    if (text.size() % 4 != 0 || text.size() / 4 * 3 > MaxSaveBytes)
        return false;
    out.clear();
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t word = 0;
        int pad = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            // strchr also finds the string's closing zero, so without the test on c a zero byte in
            // the text would pass as a letter with index 64.
            const char* at = c ? std::strchr(Alphabet, c) : nullptr;
            // Padding only at the very end, and at most two.
            if (c == '=' && i + 4 == text.size() && k >= 2 && (k == 3 || text[i + 3] == '=')) {
                ++pad;
                word <<= 6;
            } else if (at && pad == 0) {
                // Once padding has begun no letter is accepted. In "AB=C" the '=' is refused
                // already, because the character after it is not another '='.
                word = word << 6 | static_cast<std::uint32_t>(at - Alphabet);
            } else {
                return false;
            }
        }
        // Each padding character stands for one byte fewer: "TQ==" has two and gives back the
        // single byte 0x4D.
        for (int k = 0; k < 3 - pad; ++k)
            out += static_cast<char>(word >> (16 - 8 * k) & 0xff);
    }
    return true;
}

// FNV-1a in 64 bits; the multiplication is meant to wrap around. Passing an earlier result as
// `hash` carries on from it, so hashing two pieces in turn equals hashing them joined. The loop
// takes unsigned char so that bytes above 127 are not sign-extended.
std::uint64_t Fnv(const std::string& bytes, std::uint64_t hash = 14695981039346656037ull)
{
    for (unsigned char c : bytes)
        hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

// Leading zeros are kept, so the text is always 16 digits long, the length ReadAll demands of the
// design digest. The 17th char holds the closing zero.
std::string Hex(std::uint64_t value)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// A float as the shortest text that reads back as the same float.
std::string Float(float value)
{
    // The shortest form of a float fits well within 32 characters, so the conversion has room for
    // each value.
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end);
}

// These words are the file's vocabulary: ReadEvent looks for the same ones, so a change here needs
// one there and a new Version.
const char* TouchName(engine::InputEvent::Type type)
{
    using T = engine::InputEvent::Type;
    switch (type) {
    case T::TouchBegan: return "down";
    case T::TouchMoved: return "move";
    case T::TouchEnded: return "up";
    case T::Pause: return "pause";
    case T::Resume: return "resume";
    case T::Quit: return "quit";
    case T::KeyDown: return "key";
    case T::Wheel: return "wheel";
    }
    return "?";
}

// Builds the line that ReadEvent takes apart, without its line end. Finger 0 put down at (540,
// 1200.5) in frame 120 becomes "f 120 down 0 540 1200.5".
std::string EventLine(const Recording::Event& event)
{
    std::string line = "f " + std::to_string(event.frame) + ' ';
    using T = engine::InputEvent::Type;
    // `input` is meaningful only for the Input kind; the other two kinds return before it is used.
    const auto& input = event.input;
    switch (event.kind) {
    case Recording::Event::Kind::Screen:
        return line + "screen " + std::to_string(event.width) + ' ' + std::to_string(event.height);
    case Recording::Event::Kind::DeveloperKey:
        return line + "developer";
    case Recording::Event::Kind::Input:
        break;
    }
    line += TouchName(input.type);
    switch (input.type) {
    case T::TouchBegan:
    case T::TouchMoved:
    case T::TouchEnded:
        return line + ' ' + std::to_string(input.fingerId) + ' ' + Float(input.x) + ' ' + Float(input.y);
    case T::KeyDown:
        return line + (input.key == engine::Key::Space ? " space" : input.key == engine::Key::Escape ? " escape"
                                                                                                     : " none");
    case T::Wheel:
        return line + ' ' + Float(input.x) + ' ' + Float(input.y) + ' ' + Float(input.wheelX) + ' ' + Float(input.wheelY);
    default:
        return line;
    }
}

// Reads the recording's lines in their order, each word checked.
class LineReader {
public:
    // The stream is held by reference and must outlive the reader. Reading starts wherever the
    // stream stands.
    explicit LineReader(std::istream& in)
        : m_in(in) { }

    // The next line's words after `key`; false when the next line is another.
    bool Next(const char* key, std::vector<std::string>& words, std::string& error)
    {
        if (!Peek()) {
            error = "before its \"" + std::string(key) + "\" line (cut short?)";
            return false;
        }
        // On a mismatch the line stays peeked, so Number() still gives the line that the error is
        // about.
        if (m_words.empty() || m_words[0] != key) {
            error = "a \"" + std::string(key) + "\" line was expected";
            return false;
        }
        words.assign(m_words.begin() + 1, m_words.end());
        // Marks the line as used; the next Peek then reads a new one.
        m_peeked = false;
        return true;
    }
    // The next line's first word; empty at the end.
    std::string NextKey()
    {
        // The line is only looked at, not used up, so a Next with the same key must follow to move
        // on.
        return Peek() && !m_words.empty() ? m_words[0] : std::string();
    }
    // The next line whole, after its key.
    bool Rest(const char* key, std::string& rest, std::string& error)
    {
        if (!Peek() || m_words.empty() || m_words[0] != key) {
            error = m_atEnd ? "before its \"" + std::string(key) + "\" line (cut short?)" : "a \"" + std::string(key) + "\" line was expected";
            return false;
        }
        // Cut from the raw line and not from the words, so that spaces inside the text survive.
        // The + 1 skips the one space after the key.
        rest = m_line.size() > std::strlen(key) ? m_line.substr(std::strlen(key) + 1) : "";
        m_peeked = false;
        return true;
    }
    // Tries to read another line, so even a blank line counts as more to come.
    bool AtEnd() { return !Peek(); }
    // The file ended while a line was still to come.
    bool CutShort() const { return m_atEnd; }
    // Counts lines since the reader was made, a peeked one included. The recording's first line is
    // read before that, so callers add 1.
    int Number() const { return m_number; }

private:
    // Loads the next line into m_line and m_words unless one is already waiting, so repeated calls
    // do not move on. Once the stream has ended, m_atEnd stays set and each later call returns
    // false.
    bool Peek()
    {
        if (m_peeked)
            return true;
        if (m_atEnd || !std::getline(m_in, m_line)) {
            m_atEnd = true;
            return false;
        }
        ++m_number;
        m_words.clear();
        std::istringstream split(m_line);
        for (std::string word; split >> word;)
            m_words.push_back(word);
        m_peeked = true;
        return true;
    }

    std::istream& m_in;
    std::string m_line;
    std::vector<std::string> m_words;
    // While m_peeked is true, m_line and m_words hold a line that no caller has used yet.
    bool m_peeked = false, m_atEnd = false;
    int m_number = 0;
};

// Accepts a number only if it takes up the whole text and lies within least and most, both
// included. "12x", "+5" and an empty text are refused. `out` changes only on success.
template <class T>
bool Whole(const std::string& text, T& out, T least, T most)
{
    T value {};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < least || value > most)
        return false;
    out = value;
    return true;
}

// Like Whole, but for a float with a limit on its size either way. from_chars also reads "inf" and
// "nan", so finiteness is tested separately.
bool Real(const std::string& text, float& out, float most)
{
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || std::fabs(value) > most)
        return false;
    out = value;
    return true;
}

bool Flag(const std::vector<std::string>& words, bool& out)
{
    if (words.size() != 1 || (words[0] != "0" && words[0] != "1"))
        return false;
    out = words[0] == "1";
    return true;
}

// "none" succeeds with an empty optional, meaning there was no such file; false means the words
// are malformed.
bool SaveBytes(const std::vector<std::string>& words, std::optional<std::string>& out)
{
    if (words.size() != 1)
        return false;
    if (words[0] == "none") {
        out.reset();
        return true;
    }
    std::string bytes;
    if (!FromBase64(words[0], bytes))
        return false;
    out = std::move(bytes);
    return true;
}

// One "f FRAME ..." line's event, or what is wrong with it.
std::string ReadEvent(const std::vector<std::string>& w, std::int64_t frames, std::int64_t after, Recording::Event& out)
{
    using T = engine::InputEvent::Type;
    // The lower limit is the frame of the event before, so several events may share a frame but
    // none may go back. With 600 frames and the last event at 120, frames 120 to 599 pass.
    if (w.size() < 2 || !Whole<std::int64_t>(w[0], out.frame, after, frames - 1))
        return "an event's frame is not a whole number in order, within the recording's " + std::to_string(frames) + " frames";
    const std::string& type = w[1];
    const std::size_t args = w.size() - 2;
    auto& input = out.input;
    if (type == "down" || type == "move" || type == "up") {
        input.type = type == "down" ? T::TouchBegan : type == "move" ? T::TouchMoved
                                                                     : T::TouchEnded;
        // The number of words is tested first, so w[2] to w[4] are read only when they exist; the
        // branches below do the same.
        if (args != 3 || !Whole(w[2], input.fingerId, 0, 31) || !Real(w[3], input.x, MaxCoordinate) || !Real(w[4], input.y, MaxCoordinate))
            return "a touch is a finger from 0 to 31 and a point on the canvas";
    } else if (type == "key") {
        input.type = T::KeyDown;
        if (args != 1 || (w[2] != "space" && w[2] != "escape"))
            return "a key is space or escape";
        input.key = w[2] == "space" ? engine::Key::Space : engine::Key::Escape;
    } else if (type == "wheel") {
        input.type = T::Wheel;
        if (args != 4 || !Real(w[2], input.x, MaxCoordinate) || !Real(w[3], input.y, MaxCoordinate) || !Real(w[4], input.wheelX, MaxNotches)
            || !Real(w[5], input.wheelY, MaxNotches))
            return "a wheel turn is a point on the canvas and the notches it turned";
    } else if ((type == "pause" || type == "resume" || type == "quit") && args == 0) {
        input.type = type == "pause" ? T::Pause : type == "resume" ? T::Resume
                                                                   : T::Quit;
    } else if (type == "screen") {
        // Only this branch and the developer key's set the kind; the input branches leave it as
        // the caller's new Event has it.
        out.kind = Recording::Event::Kind::Screen;
        if (args != 2 || !Whole(w[2], out.width, 1, MaxScreenSide) || !Whole(w[3], out.height, 1, MaxScreenSide))
            return "a screen is a width and a height in pixels, 1 to " + std::to_string(MaxScreenSide);
    } else if (type == "developer" && args == 0) {
        out.kind = Recording::Event::Kind::DeveloperKey;
    } else {
        // Also reached by a known word such as "pause" with extra words after it, since its branch
        // asks for none.
        return "'" + type + "' is no event of a recording";
    }
    return "";
}

// Returns an empty string on success, else what is wrong. On failure `out` may be half filled, so
// the caller must drop it.
std::string ReadAll(LineReader& lines, Recording& out)
{
    std::vector<std::string> w;
    std::string error;
    // Each call overwrites `w` with the new line's words; what is needed later must be copied out
    // before the next one.
    const auto need = [&](const char* key) { return lines.Next(key, w, error); };
    if (!need("design"))
        return error;
    if (w.size() != 1 || w[0].size() != 16 || w[0].find_first_not_of("0123456789abcdef") != std::string::npos)
        return "the design data's digest is not 16 hexadecimal digits";
    out.design = w[0];
    if (!need("start"))
        return error;
    if (w.size() != 1 || !Whole<std::int64_t>(w[0], out.start.ticks, 0, engine::DateTime::MaxTicks))
        return "the start is not a date's ticks";
    // The file holds only the ticks, so the kind has to be set here.
    out.start.kind = engine::DateTime::Kind::Local;
    if (!need("seed"))
        return error;
    if (w.size() != 1 || !Whole<std::uint64_t>(w[0], out.seed, 0, UINT64_MAX))
        return "the seed is not a whole number";
    if (!need("screen"))
        return error;
    if (w.size() != 2 || !Whole(w[0], out.width, 1, MaxScreenSide) || !Whole(w[1], out.height, 1, MaxScreenSide))
        return "the screen is not a width and a height in pixels, 1 to " + std::to_string(MaxScreenSide);
    if (!need("network"))
        return error;
    if (!Flag(w, out.networkReachable))
        return "the network is not 0 or 1";
    if (!need("debug"))
        return error;
    if (!Flag(w, out.debug))
        return "debug is not 0 or 1";
    if (!need("player"))
        return error;
    if (w.size() == 1 && w[0] == "window") {
        out.bot.reset();
    } else {
        Recording::Bot bot;
        // The strategy is looked up only when all four words are there, so w[2] is never read past
        // the end of a shorter line.
        const auto strategy = w.size() == 4 ? HeadlessPlayer::StrategyNamed(w[2]) : std::nullopt;
        bool boosts = false;
        float taps = 0;
        // Real limits only the absolute value, so a negative tap rate needs its own test; 0 to 30
        // is accepted.
        if (w.size() != 4 || w[0] != "bot" || !Real(w[1], taps, 30) || taps < 0 || !strategy || !Flag({ w[3] }, boosts))
            return "the player is not \"window\" nor \"bot TAPS STRATEGY BOOSTS\"";
        bot.tapsPerSecond = taps;
        bot.strategy = *strategy;
        bot.boosts = boosts;
        out.bot = bot;
    }
    if (!need("save"))
        return error;
    if (!SaveBytes(w, out.save))
        return "the save is not \"none\" nor the file's bytes in base64";
    if (!need("backup"))
        return error;
    if (!SaveBytes(w, out.backup))
        return "the backup is not \"none\" nor the file's bytes in base64";
    // The events come before the end, which says how many frames they lie in: read
    // them first, check their frames after.
    std::vector<std::pair<int, std::vector<std::string>>> pending;
    while (lines.NextKey() == "f") {
        // NextKey has just peeked this line, so the reader's number is this event's own. It is
        // kept because the reader will be past the end line when the event is checked.
        const int number = lines.Number();
        if (!need("f"))
            return error;
        pending.emplace_back(number, w);
    }
    if (!need("end"))
        return error;
    if (w.size() != 1 || !Whole<std::int64_t>(w[0], out.frames, 1, MaxFrames))
        return "the end is not a number of frames from 1 to " + std::to_string(MaxFrames);
    // Compares the frames that still fit between the start and the last possible date, at 60 a
    // second, with the frames recorded.
    if ((engine::DateTime::MaxTicks - out.start.ticks) / (engine::DateTime::TicksPerSecond / 60) < out.frames)
        return "the game would end after the last date a save can hold";
    std::int64_t after = 0;
    for (const auto& [number, words] : pending) {
        Recording::Event event;
        const std::string why = ReadEvent(words, out.frames, after, event);
        // Starting with "line " tells Read that the place is already named. The reader's own
        // number would point to the end line here.
        if (!why.empty())
            return "line " + std::to_string(number + 1) + ": " + why;
        after = event.frame;
        out.events.push_back(event);
    }
    // Taken whole, as the JSON may hold spaces that splitting into words would lose.
    if (!lines.Rest("state", out.state, error))
        return error;
    // Only the beginning and the last character are checked, not the JSON between. An empty state
    // fails the first test, so back() is not called on it.
    if (out.state.rfind("{\"meal\":", 0) != 0 || out.state.back() != '}')
        return "the state is not the final state's line of JSON";
    if (!need("final-save"))
        return error;
    // Digest writes a size, a colon and a hash; only the colon is looked for here.
    if (w.size() != 1 || (w[0] != "none" && w[0].find(':') == std::string::npos))
        return "the final save is not a digest";
    out.finalSave = w[0];
    if (!lines.AtEnd())
        return "there is more after the final save's line";
    return "";
}

} // namespace

bool Recording::Write(const std::string& path, std::string& error) const
{
    // The whole text is built in memory first, so the file is written in one go. The order of the
    // lines must match that of ReadAll.
    std::ostringstream out;
    out << FirstLine << Version << '\n'
        << "design " << design << '\n'
        << "start " << start.ticks << '\n'
        << "seed " << seed << '\n'
        << "screen " << width << ' ' << height << '\n'
        << "network " << (networkReachable ? 1 : 0) << '\n'
        << "debug " << (debug ? 1 : 0) << '\n';
    if (bot)
        out << "player bot " << Float(static_cast<float>(bot->tapsPerSecond)) << ' ' << HeadlessPlayer::StrategyName(bot->strategy) << ' '
            << (bot->boosts ? 1 : 0) << '\n';
    else
        out << "player window\n";
    out << "save " << (save ? Base64(*save) : "none") << '\n'
        << "backup " << (backup ? Base64(*backup) : "none") << '\n';
    // The events must already be in frame order, as ReadEvent refuses a frame lower than the one
    // before.
    for (const auto& event : events)
        out << EventLine(event) << '\n';
    out << "end " << frames << '\n'
        << "state " << state << '\n'
        << "final-save " << finalSave << '\n';
    // Whole or not at all: a recording cut short is refused, but one a crash left
    // half written over a good one would lose that one too.
    AtomicFile file(path);
    if (!file.Write(out.str())) {
        error = file.FailureText();
        return false;
    }
    return true;
}

// `out` is assigned only after the whole file has passed; on failure it keeps its old value and
// `error` says why.
bool Recording::Read(const std::string& path, Recording& out, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string first;
    std::getline(in, first);
    if (first.rfind(FirstLine, 0) != 0) {
        error = path + " is not a recording of this game (its first line is not \"" + FirstLine + std::to_string(Version) + "\")";
        return false;
    }
    int version = 0;
    // The wide range lets a higher version through as a number, so it gets the message about
    // versions below instead of this one.
    if (!Whole(first.substr(std::strlen(FirstLine)), version, 1, 1 << 30)) {
        error = path + " line 1: the version is not a whole number";
        return false;
    }
    // Checked before any other line is read, so lines of another format are not judged by this
    // version's rules.
    if (version != Version) {
        error = path + " is a recording of version " + std::to_string(version) + ", which this build does not replay (it replays version "
            + std::to_string(Version) + ")";
        return false;
    }
    LineReader lines(in);
    Recording recording;
    const std::string why = ReadAll(lines, recording);
    if (!why.empty()) {
        // The first line was read before the others: a line's number is one more than the reader's.
        if (why.rfind("line ", 0) == 0)
            error = path + " " + why;
        else if (lines.CutShort())
            error = path + " ends after line " + std::to_string(lines.Number() + 1) + ", " + why;
        else
            error = path + " line " + std::to_string(lines.Number() + 1) + ": " + why;
        return false;
    }
    out = std::move(recording);
    return true;
}

std::string Recording::DesignDigest(const std::string& folder)
{
    // The data files the game reads, by name: notes beside them change no game.
    std::vector<std::filesystem::path> files;
    // With an error code, a folder that cannot be opened gives an empty list of files and not an
    // exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".json")
            files.push_back(entry.path());
    // A directory is listed in no fixed order, and the hash depends on order, so the same files
    // would give different digests without the sort.
    std::sort(files.begin(), files.end());
    std::uint64_t hash = Fnv("");
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        // Only the file's name goes in, not its folder, so a copy of the data elsewhere has the
        // same digest. The zero bytes mark where a name and its contents end, so that text moved
        // from one to the other changes the input.
        hash = Fnv(file.filename().string() + '\0' + bytes.str() + '\0', hash);
    }
    return Hex(hash);
}

// An empty file gives an empty string, while one that cannot be opened gives nullopt; Digest keeps
// the two apart.
std::optional<std::string> Recording::FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The size stands before the hash, so three bytes give "3:" and 16 hexadecimal digits, and an
// empty file still differs from "none".
std::string Recording::Digest(const std::optional<std::string>& bytes)
{
    return bytes ? std::to_string(bytes->size()) + ":" + Hex(Fnv(*bytes)) : "none";
}
