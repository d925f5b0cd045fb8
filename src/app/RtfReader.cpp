/*
 * Converts rich text to HTML in one pass over the bytes. Run() splits the input into braces,
 * control words and text, and keeps a stack with one state per open group. Text and markup collect
 * in the current paragraph, and EndParagraph() moves that into the finished output. Formatting
 * words change the state alone; tags are written when the next visible output arrives. Files that
 * do not begin as rich text are shown as escaped plain text.
 */
#include "app/RtfReader.h"

#include <QFile>
#include <QSet>
#include <cctype>
#include <vector>

namespace {

// The notice is written on Windows: escaped bytes are code page 1252, which differs from
// Latin-1 only in 0x80..0x9F.
QChar FromCp1252(unsigned char b) {
    // U+FFFD, the replacement character, fills the places where the code page has no character.
    static const char16_t high[32] = {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    // Subtracting 0x80 turns 0x80..0x9F into entries 0..31; other bytes have the same number in
    // Unicode.
    if (b >= 0x80 && b < 0xA0)
        return QChar(high[b - 0x80]);
    return QChar(b);
}

struct Format {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const Format&) const = default;
};

// What a group inherits. It is copied at "{" and dropped at "}", so changes made inside end with
// the group, and a skipped group also skips the groups nested in it.
struct GroupState {
    Format format;
    bool skip = false;
    int ucSkip = 1;
};

// Good for one Run(), since position and output are not reset. It refers to the input without
// copying it, so the bytes must outlive it.
class Converter {
public:
    explicit Converter(const QByteArray& in) : m_in(in) {}

    QString Run() {
        // The bottom entry makes State() valid even for text outside any braces.
        m_stack.push_back({});
        while (m_pos < m_in.size()) {
            char c = m_in[m_pos];
            if (c == '{') {
                ++m_pos;
                m_stack.push_back(m_stack.back());
                // Stays true just until the next token, so Word() can tell a destination name
                // directly after "{" from the same word elsewhere.
                m_groupStart = true;
                continue;
            }
            if (c == '}') {
                ++m_pos;
                // A surplus "}" is ignored, as popping the bottom entry would leave State() with
                // nothing to return.
                if (m_stack.size() > 1)
                    m_stack.pop_back();
                m_groupStart = false;
                continue;
            }
            if (c == '\\') {
                ControlWord();
                // Cleared after the call, because Word() reads the flag.
                m_groupStart = false;
                continue;
            }
            ++m_pos;
            m_groupStart = false;
            // Bare line breaks merely wrap the source file; real ones come as \par or \line.
            if (c == '\r' || c == '\n')
                continue;
            Text(FromCp1252(static_cast<unsigned char>(c)));
        }
        // Picks up a last paragraph without a closing \par. Empty input still yields one blank
        // paragraph.
        if (!m_para.isEmpty() || m_paragraphs.isEmpty())
            EndParagraph();
        return QStringLiteral("<html><body>") + m_paragraphs + QStringLiteral("</body></html>");
    }

private:
    GroupState& State() { return m_stack.back(); }

    void ControlWord() {
        ++m_pos; // the backslash
        if (m_pos >= m_in.size())
            return;
        char c = m_in[m_pos];
        // A backslash before a non-letter is a one-character symbol with no numeric parameter.
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++m_pos;
            ControlSymbol(c);
            return;
        }
        QByteArray word;
        while (m_pos < m_in.size() && std::isalpha(static_cast<unsigned char>(m_in[m_pos])))
            word += m_in[m_pos++];
        bool hasParam = false;
        int param = 0;
        int sign = 1;
        if (m_pos < m_in.size() && m_in[m_pos] == '-') {
            sign = -1;
            ++m_pos;
        }
        while (m_pos < m_in.size() && std::isdigit(static_cast<unsigned char>(m_in[m_pos]))) {
            hasParam = true;
            param = param * 10 + (m_in[m_pos++] - '0');
        }
        param *= sign;
        // One space ends the word and is not text; in "\b  x" the second space is kept.
        if (m_pos < m_in.size() && m_in[m_pos] == ' ')
            ++m_pos;
        Word(word, hasParam, param);
    }

    void ControlSymbol(char c) {
        switch (c) {
        case '\\':
        case '{':
        case '}':
            Text(QChar::fromLatin1(c));
            break;
        case '~':
            Text(QChar(0x00A0));
            break;
        case '_':
            Text(QChar(0x2011));
            break;
        case '\'': {
            bool ok = false;
            // Two hex digits give one byte: \'e9 is 233, an e with acute accent. Invalid digits
            // are consumed without output. At the end of the input the position may pass the last
            // byte, which the loops allow for by testing with "<".
            int value = m_in.mid(m_pos, 2).toInt(&ok, 16);
            m_pos += 2;
            if (ok)
                Text(FromCp1252(static_cast<unsigned char>(value)));
            break;
        }
        case '*':
            // Marks a destination that a reader may ignore; here the rest of the group is skipped.
            State().skip = true;
            break;
        case '\r':
        case '\n':
            // A backslash before a line break means \par. Unlike Text(), EndParagraph() does not
            // test the skip flag, so it is tested here.
            if (!State().skip)
                EndParagraph();
            break;
        default: // "\-" optional hyphen, "\|" and the like carry nothing to show
            break;
        }
    }

    void Word(const QByteArray& word, bool hasParam, int param) {
        static const QSet<QByteArray> destinations = {"fonttbl",
                                                      "colortbl",
                                                      "stylesheet",
                                                      "info",
                                                      "pict",
                                                      "header",
                                                      "footer",
                                                      "headerl",
                                                      "headerr",
                                                      "footerl",
                                                      "footerr",
                                                      "listtable",
                                                      "listoverridetable",
                                                      "rsidtbl",
                                                      "generator",
                                                      "xmlnsttbl",
                                                      "themedata",
                                                      "colorschememapping",
                                                      "latentstyles",
                                                      "datastore",
                                                      "object",
                                                      "fldinst",
                                                      "filetbl",
                                                      "revtbl",
                                                      "footnote",
                                                      "bkmkstart",
                                                      "bkmkend",
                                                      "mmathPr"};
        // The contents of these groups are data, such as font names, that would otherwise appear
        // as text. The flag sits in the group's own state, so the matching "}" ends the skipping.
        if (m_groupStart && destinations.contains(word)) {
            State().skip = true;
            return;
        }
        if (State().skip)
            return;
        // \b and \b1 switch bold on, \b0 switches it off.
        const bool on = !hasParam || param != 0;
        Format& f = State().format;
        if (word == "par") {
            EndParagraph();
        } else if (word == "line") {
            Markup(QStringLiteral("<br>"));
        } else if (word == "tab") {
            // HTML folds ordinary spaces together, so a tab becomes four non-breaking ones.
            Markup(QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;"));
        } else if (word == "b") {
            f.bold = on;
        } else if (word == "i") {
            f.italic = on;
        } else if (word == "ul") {
            f.underline = on;
        } else if (word == "ulnone") {
            f.underline = false;
        } else if (word == "plain") {
            f = Format();
        } else if (word == "uc") {
            State().ucSkip = hasParam ? param : 1;
        } else if (word == "u" && hasParam) {
            Text(QChar(static_cast<char16_t>(param < 0 ? param + 65536 : param)));
            SkipFallback(State().ucSkip);
        } else if (word == "emdash") {
            Text(QChar(0x2014));
        } else if (word == "endash") {
            Text(QChar(0x2013));
        } else if (word == "bullet") {
            Text(QChar(0x2022));
        } else if (word == "lquote") {
            Text(QChar(0x2018));
        } else if (word == "rquote") {
            Text(QChar(0x2019));
        } else if (word == "ldblquote") {
            Text(QChar(0x201C));
        } else if (word == "rdblquote") {
            Text(QChar(0x201D));
        }
    }

    // After \u the writer puts replacement characters for old readers; they are dropped.
    void SkipFallback(int count) {
        while (count > 0 && m_pos < m_in.size()) {
            char c = m_in[m_pos];
            // Braces are left for Run(), otherwise the group stack would get out of step.
            if (c == '{' || c == '}')
                return;
            if (c == '\\') {
                // An escaped byte such as \'3f takes four bytes but counts as one character. Any
                // other control word ends the skipping and is handled normally.
                if (m_pos + 1 < m_in.size() && m_in[m_pos + 1] == '\'')
                    m_pos += 4;
                else
                    return;
            } else {
                ++m_pos;
            }
            --count;
        }
    }

    void Text(QChar ch) {
        if (State().skip)
            return;
        // Comes before the character is added, so that it lands inside the right tags.
        OpenRun();
        switch (ch.unicode()) {
        case '<':
            m_para += QStringLiteral("&lt;");
            break;
        case '>':
            m_para += QStringLiteral("&gt;");
            break;
        case '&':
            m_para += QStringLiteral("&amp;");
            break;
        case '"':
            m_para += QStringLiteral("&quot;");
            break;
        default:
            m_para += ch;
        }
    }

    void Markup(const QString& html) {
        OpenRun();
        m_para += html;
    }

    void OpenRun() {
        const Format& f = State().format;
        // Nothing to do while the format is unchanged; \b followed at once by \b0 therefore leaves
        // no empty tags.
        if (m_runOpen && f == m_run)
            return;
        // All tags are closed and reopened on a change, which keeps them properly nested: bold to
        // bold italic gives </b><b><i>.
        CloseRun();
        if (f.bold)
            m_para += QStringLiteral("<b>");
        if (f.italic)
            m_para += QStringLiteral("<i>");
        if (f.underline)
            m_para += QStringLiteral("<u>");
        m_run = f;
        m_runOpen = true;
    }

    void CloseRun() {
        if (!m_runOpen)
            return;
        // The reverse of the order in OpenRun().
        if (m_run.underline)
            m_para += QStringLiteral("</u>");
        if (m_run.italic)
            m_para += QStringLiteral("</i>");
        if (m_run.bold)
            m_para += QStringLiteral("</b>");
        m_runOpen = false;
    }

    void EndParagraph() {
        // Tags must not cross the paragraph's end. The format itself stays in the group state, so
        // the next text opens it again.
        CloseRun();
        // A blank paragraph gets a non-breaking space so that it still takes up a line.
        m_paragraphs += QStringLiteral("<p>") +
                        (m_para.isEmpty() ? QStringLiteral("&nbsp;") : m_para) +
                        QStringLiteral("</p>");
        m_para.clear();
    }

    const QByteArray& m_in;
    qsizetype m_pos = 0;
    std::vector<GroupState> m_stack;
    bool m_groupStart = false;
    QString m_para;
    QString m_paragraphs;
    // The format of the tags now open; meaningful just while m_runOpen is true.
    Format m_run;
    bool m_runOpen = false;
};

} // namespace

QString RtfReader::ToHtml(const QByteArray& rtf) {
    return Converter(rtf).Run();
}

QString RtfReader::FileToHtml(const QString& fileName) {
    QFile file(fileName);
    // A null string tells the caller that the file could not be read.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray data = file.readAll();
    // White space before the signature is ignored for this test, but the data is passed on
    // untrimmed.
    if (data.trimmed().startsWith("{\\rtf"))
        return ToHtml(data);
    // Read as UTF-8; escaping keeps "<" and "&" visible and <pre> keeps the line breaks.
    return QStringLiteral("<html><body><pre>") + QString::fromUtf8(data).toHtmlEscaped() +
           QStringLiteral("</pre></body></html>");
}
