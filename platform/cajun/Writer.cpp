/*
 * Turns an element tree into indented JSON text by recursion, appending straight to the caller's
 * string. WriteElement picks the form by the kind held, and objects and arrays share WriteList,
 * which lays out brackets, tabs and commas and calls back for each item. The callbacks return to
 * WriteElement one level deeper, so stack use grows with the nesting of the tree.
 */
#include "cajun/Writer.h"

#include <cmath>
#include <locale>
#include <sstream>

namespace json {

namespace {

class CTextWriter
{
public:
    explicit CTextWriter(std::string& strText) : m_strText(strText) {}

    void WriteElement(const UnknownElement& kElement, size_t nDepth)
    {
        if (const Object* pObject = kElement.As<Object>())
            WriteObject(*pObject, nDepth);
        else if (const Array* pArray = kElement.As<Array>())
            WriteArray(*pArray, nDepth);
        else if (const Number* pNumber = kElement.As<Number>())
            WriteNumber(pNumber->Value());
        else if (const String* pString = kElement.As<String>())
            WriteString(pString->Value());
        else if (const Boolean* pBoolean = kElement.As<Boolean>())
            m_strText += pBoolean->Value() ? "true" : "false";
        else
            m_strText += "null";
    }

    void WriteObject(const Object& kObject, size_t nDepth)
    {
        WriteList(kObject, nDepth, '{', '}', [&](const Object::Member& kMember) {
            WriteString(kMember.name);
            m_strText += " : ";
            WriteElement(kMember.element, nDepth + 1);
        });
    }

private:
    void WriteArray(const Array& kArray, size_t nDepth)
    {
        WriteList(kArray, nDepth, '[', ']',
                  [&](const UnknownElement& kElement) { WriteElement(kElement, nDepth + 1); });
    }

    // nDepth is the level of the brackets themselves, and items stand one tab further in. An array
    // holding 1 at depth 1 puts the 1 after two tabs and its closing bracket after one. The
    // opening bracket gets no tabs, since it follows a member name or tabs already written by the
    // enclosing list.
    template <typename List, typename WriteItem>
    void WriteList(const List& kList, size_t nDepth, char cOpen, char cClose, WriteItem fnWriteItem)
    {
        m_strText += cOpen;
        if (!kList.Empty()) {
            m_strText += '\n';
            size_t nLeft = kList.Size();
            for (const auto& kItem : kList) {
                m_strText.append(nDepth + 1, '\t');
                fnWriteItem(kItem);
                // Counts down to leave out the last comma: with two items nLeft goes to 1 and a
                // comma follows, then to 0 and none does.
                if (--nLeft != 0)
                    m_strText += ',';
                m_strText += '\n';
            }
            m_strText.append(nDepth, '\t');
        }
        m_strText += cClose;
    }

    void WriteNumber(double dValue)
    {
        if (!std::isfinite(dValue)) {
            m_strText += "null";
            return;
        }
        std::ostringstream kStream;
        // A stream starts with the global locale, which could bring a decimal comma or digit
        // grouping and break the JSON.
        kStream.imbue(std::locale::classic());
        // 17 significant digits are enough to read a double back unchanged, so 20 lose nothing.
        kStream.precision(20);
        kStream << dValue;
        m_strText += kStream.str();
    }

    void WriteString(const std::string& strValue)
    {
        static const char s_szHex[] = "0123456789abcdef";
        m_strText += '"';
        for (const char c : strValue) {
            switch (c) {
            case '\b':
                m_strText += "\\b";
                break;
            case '\t':
                m_strText += "\\t";
                break;
            case '\n':
                m_strText += "\\n";
                break;
            case '\f':
                m_strText += "\\f";
                break;
            case '\r':
                m_strText += "\\r";
                break;
            case '"':
                m_strText += "\\\"";
                break;
            case '\\':
                m_strText += "\\\\";
                break;
            default:
                // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass as
                // below 0x20 without the cast.
                if (static_cast<unsigned char>(c) < 0x20) {
                    m_strText += "\\u00";
                    // High digit first: 0x1F gives 1, then f, after the fixed two zeros.
                    m_strText += s_szHex[(c >> 4) & 0xF];
                    m_strText += s_szHex[c & 0xF];
                } else {
                    m_strText += c;
                }
            }
        }
        m_strText += '"';
    }

    std::string& m_strText;
};

} // namespace

void Writer::Write(const Object& kRoot, std::string& strText)
{
    strText.clear();
    CTextWriter(strText).WriteObject(kRoot, 0);
}

} // namespace json
