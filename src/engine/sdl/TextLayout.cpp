/*
 * Breaks styled runs of text into lines and finds the font size at which they fit a width. Wrap
 * scans the runs and collects words, which LineBuilder packs into lines, placing a line's pieces
 * when that line closes. FittedSize calls Wrap without a limit at several sizes and compares the
 * widest lines. Widths come from the caller's measure function.
 */
#include "engine/sdl/TextLayout.h"

#include <algorithm>

namespace engine {
namespace {

struct WordPart {
    std::size_t run;
    std::string_view text;
};

// Keeps references to the runs and the measure function, so both must outlive it.
class LineBuilder {
public:
    LineBuilder(const std::vector<TextRun>& runs, float maxWidth, const TextLayout::Measure& measure)
        : m_runs(runs)
        , m_maxWidth(maxWidth)
        , m_measure(measure)
    {
    }

    // `spaceRun` is the run holding the space before the word, whose style the space takes.
    void AddWord(const std::vector<WordPart>& word, std::size_t spaceRun)
    {
        // A second space in a row ends an empty word; dropping it folds the spaces into one.
        if (word.empty())
            return;
        float wordWidth = 0;
        for (const auto& part : word)
            wordWidth += m_measure(part.text, m_runs[part.run].bold);
        const float space = m_hasWords ? m_measure(" ", m_runs[spaceRun].bold) : 0;
        // With a limit of 100, a line at 70, a space of 5 and a word of 30 make 105, so the word
        // moves down. The retry cannot break again, since BreakLine clears m_hasWords.
        if (m_hasWords && m_maxWidth > 0 && m_width + space + wordWidth > m_maxWidth) {
            BreakLine();
            return AddWord(word, spaceRun);
        }
        if (m_hasWords)
            Append(spaceRun, " ");
        for (const auto& part : word)
            Append(part.run, part.text);
        m_width += space + wordWidth;
        m_hasWords = true;
    }

    void BreakLine()
    {
        float x = 0;
        // Pieces are measured whole here, since one piece may join several words and spaces.
        for (auto& piece : m_current.pieces) {
            piece.x = x;
            piece.width = m_measure(piece.text, m_runs[piece.run].bold);
            x += piece.width;
        }
        m_current.width = x;
        m_lines.push_back(std::move(m_current));
        m_current = {};
        m_width = 0;
        m_hasWords = false;
    }

    std::vector<TextLine> Finish()
    {
        // Empty text still yields one empty line, while a single newline at the end adds none.
        if (m_hasWords || m_lines.empty())
            BreakLine();
        return std::move(m_lines);
    }

private:
    void Append(std::size_t run, std::string_view text)
    {
        if (m_current.pieces.empty() || m_current.pieces.back().run != run)
            m_current.pieces.push_back({ run, {}, 0, 0 });
        m_current.pieces.back().text.append(text);
    }

    const std::vector<TextRun>& m_runs;
    float m_maxWidth;
    const TextLayout::Measure& m_measure;
    std::vector<TextLine> m_lines;
    TextLine m_current;
    float m_width = 0;
    bool m_hasWords = false;
};

} // namespace

std::vector<TextLine> TextLayout::Wrap(const std::vector<TextRun>& runs, float maxWidth, const Measure& measure)
{
    LineBuilder builder(runs, maxWidth, measure);
    std::vector<WordPart> word;
    std::size_t spaceRun = 0;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const std::string_view text = runs[r].text;
        std::size_t start = 0;
        // i goes one past the end to collect the run's last part. The word is not handed over
        // there, so it can go on in the next run.
        for (std::size_t i = 0; i <= text.size(); ++i) {
            const bool end = i == text.size();
            if (!end && text[i] != ' ' && text[i] != '\n')
                continue;
            if (i > start)
                word.push_back({ r, text.substr(start, i - start) });
            if (!end) {
                builder.AddWord(word, spaceRun);
                word.clear();
                if (text[i] == '\n')
                    builder.BreakLine();
                spaceRun = r;
            }
            start = i + 1;
        }
    }
    builder.AddWord(word, spaceRun);
    return builder.Finish();
}

int TextLayout::FittedSize(const std::vector<TextRun>& runs, int pixelSize, float maxWidth, const MeasureAt& measure)
{
    auto widest = [&](int size) {
        float width = 0;
        const Measure at = [&](std::string_view text, bool bold) { return measure(text, bold, size); };
        for (const auto& line : Wrap(runs, 0, at))
            width = std::max(width, line.width);
        return width;
    };
    const float width = widest(pixelSize);
    if (width <= maxWidth || pixelSize <= 1)
        return pixelSize;
    // Glyph widths are hinted, not quite in proportion to the size: start from the
    // proportional guess and step to the largest size that fits.
    int size = std::clamp(static_cast<int>(static_cast<float>(pixelSize) * maxWidth / width), 1, pixelSize - 1);
    // Size 40 with width 200 and limit 150 gives a guess of 30. Growth stops below pixelSize,
    // which is already known to be too wide.
    while (size + 1 < pixelSize && widest(size + 1) <= maxWidth)
        ++size;
    while (size > 1 && widest(size) > maxWidth)
        --size;
    return size;
}

} // namespace engine
