/*
 * Settles whether a stream of bytes is UTF-8 or Windows-1252, then turns bytes into text by that
 * answer. DetectEncoding feeds chunks to one Utf8Validator, which carries a half-read character
 * from chunk to chunk, and puts the device back where it stood, so the caller can go on to read
 * the same bytes. Decode and DecodePiece take the encoding as given and do not check it again;
 * they differ in how UTF-8 treats a leading byte-order mark.
 */
#include "interchange/TextDecoding.h"

#include <QStringDecoder>

#include <array>
#include <cstring>

namespace TextDecoding {

namespace {

// Checks UTF-8 piece by piece; a character may straddle two pieces.
class Utf8Validator {
public:
    void Feed(const QByteArray& bytes) {
        const char* p = bytes.constData();
        const char* const end = p + bytes.size();
        while (p < end) {
            if (!m_valid)
                return;
            // Runs of ASCII, nearly all of any file, eight bytes at a time.
            if (m_pending == 0) {
                // Only tried between characters: inside one, even an ASCII byte must reach the
                // check below, where it counts as an error.
                while (end - p >= 8) {
                    quint64 word;
                    std::memcpy(&word, p, 8);
                    // A set top bit in any of the eight bytes sends the word to the byte loop; the
                    // test gives the same answer in either byte order.
                    if (word & 0x8080808080808080ULL)
                        break;
                    p += 8;
                }
                if (p == end)
                    break;
            }
            const char ch = *p++;
            const auto b = static_cast<unsigned char>(ch);
            if (m_pending > 0) {
                if ((b & 0xC0) != 0x80) {
                    m_valid = false;
                    return;
                }
                m_code = (m_code << 6) | (b & 0x3F);
                // The value is judged once complete. E2 82 AC goes 0x2, 0x82, 0x20AC and passes
                // the 0x800 minimum; C0 80 gives 0, below 0x80, so an overlong form fails, as do
                // surrogates.
                if (--m_pending == 0)
                    m_valid = m_code >= m_minimum && m_code <= 0x10FFFF &&
                              !(m_code >= 0xD800 && m_code <= 0xDFFF);
                continue;
            }
            if (b < 0x80)
                continue;
            if ((b & 0xE0) == 0xC0)
                Start(1, b & 0x1F, 0x80);
            else if ((b & 0xF0) == 0xE0)
                Start(2, b & 0x0F, 0x800);
            else if ((b & 0xF8) == 0xF0)
                Start(3, b & 0x07, 0x10000);
            else
                m_valid = false;
        }
    }
    // A character cut off by the end of the input leaves m_pending above 0 and makes the whole
    // invalid; no input at all is valid.
    bool Valid() const { return m_valid && m_pending == 0; }
    bool Failed() const { return !m_valid; }

private:
    void Start(int pending, unsigned code, unsigned minimum) {
        m_pending = pending;
        m_code = code;
        m_minimum = minimum;
    }

    bool m_valid = true;
    int m_pending = 0;
    unsigned m_code = 0;
    unsigned m_minimum = 0;
};

// The bytes 0x80-0x9F, where Windows-1252 differs from Latin-1. The five bytes it leaves
// undefined keep their Latin-1 (control character) meaning, as Windows itself decodes them.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

Encoding DetectEncoding(QIODevice& device) {
    const qint64 start = device.pos();
    Utf8Validator validator;
    while (!device.atEnd()) {
        const QByteArray chunk = device.read(1 << 16);
        if (chunk.isEmpty())
            break;
        validator.Feed(chunk);
        if (validator.Failed())
            break; // one bad byte decides it; no need to read on
    }
    device.seek(start);
    return validator.Valid() ? Encoding::Utf8 : Encoding::Windows1252;
}

QString FromWindows1252(const QByteArray& bytes) {
    // Each byte becomes exactly one UTF-16 unit, so the size is known beforehand; 0x80 picks entry
    // 0 of the table and gives U+20AC.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        *out++ = (b >= 0x80 && b < 0xA0) ? QChar(kHighControls[b - 0x80]) : QChar(b);
    }
    return text;
}

QString Decode(const QByteArray& bytes, Encoding encoding) {
    if (encoding == Encoding::Windows1252)
        return FromWindows1252(bytes);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    return QString::fromUtf8(bytes);
}

QString DecodePiece(const QByteArray& bytes, Encoding encoding) {
    if (encoding == Encoding::Windows1252)
        return FromWindows1252(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom |
                                                  QStringConverter::Flag::Stateless);
    return utf8.decode(bytes);
}

} // namespace TextDecoding
