#include "cajun/Reader.h"

#include <nlohmann/json.hpp>

#include <unordered_set>
#include <utility>
#include <vector>

namespace json {

namespace {

// Builds the element tree from the parser's events. Open containers are kept on a
// stack of their own and attached to their parent when they close, so that the
// tree never holds a pointer into a vector that may still grow.
class CTreeBuilder : public nlohmann::json_sax<nlohmann::json>
{
public:
    bool null() override { return AddValue(Null()); }
    bool boolean(bool bValue) override { return AddValue(Boolean(bValue)); }
    bool number_integer(number_integer_t nValue) override { return AddValue(Number(static_cast<double>(nValue))); }
    bool number_unsigned(number_unsigned_t nValue) override { return AddValue(Number(static_cast<double>(nValue))); }
    bool number_float(number_float_t dValue, const string_t&) override { return AddValue(Number(dValue)); }
    bool string(string_t& strValue) override { return AddValue(String(std::move(strValue))); }
    bool binary(binary_t&) override { return Fail("binary values are not JSON"); }

    bool start_object(std::size_t) override { return Open(Object()); }
    bool start_array(std::size_t) override { return Open(Array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& strName) override
    {
        Frame& kFrame = m_kOpen.back();
        if (!kFrame.kNames.insert(strName).second)
            return Fail("duplicate member name \"" + strName + "\"");
        kFrame.strKey = std::move(strName);
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& kError) override
    {
        return Fail(kError.what());
    }

    bool Failed() const { return !m_strError.empty(); }
    const std::string& Error() const { return m_strError; }
    Object TakeRoot() { return std::move(m_kRoot); }

private:
    struct Frame
    {
        UnknownElement kElement;
        std::string strKey;                     // name of the next member of an object
        std::unordered_set<std::string> kNames; // names seen in an object
    };

    bool Fail(std::string strError)
    {
        if (m_strError.empty())
            m_strError = std::move(strError);
        return false;
    }

    bool AddValue(UnknownElement kElement)
    {
        if (m_kOpen.empty())
            return Fail("the top level is not an object");
        Frame& kFrame = m_kOpen.back();
        if (Array* pArray = kFrame.kElement.As<Array>()) {
            pArray->Insert(std::move(kElement));
        } else {
            kFrame.kElement.As<Object>()->Insert(std::move(kFrame.strKey), std::move(kElement));
            kFrame.strKey.clear();
        }
        return true;
    }

    bool Open(UnknownElement kElement)
    {
        if (m_kOpen.empty() && !kElement.Is<Object>())
            return Fail("the top level is not an object");
        if (m_kOpen.size() >= Reader::kMaxDepth)
            return Fail("nesting too deep");
        m_kOpen.push_back({std::move(kElement), {}, {}});
        return true;
    }

    bool Close()
    {
        Frame kFrame = std::move(m_kOpen.back());
        m_kOpen.pop_back();
        if (!m_kOpen.empty())
            return AddValue(std::move(kFrame.kElement));
        m_kRoot = std::move(*kFrame.kElement.As<Object>());
        return true;
    }

    std::vector<Frame> m_kOpen;
    Object m_kRoot;
    std::string m_strError;
};

} // namespace

bool Reader::Read(Object& kRoot, std::string_view strText, std::string& strError)
{
    kRoot.Clear();
    // The parser takes a NUL byte for the end of the input; JSON allows none anywhere.
    if (strText.find('\0') != std::string_view::npos) {
        strError = "NUL byte in the text";
        return false;
    }
    CTreeBuilder kBuilder;
    bool bParsed = false;
    try {
        // Strict: tokens after the top-level value are an error.
        bParsed = nlohmann::json::sax_parse(strText.data(), strText.data() + strText.size(), &kBuilder,
                                            nlohmann::json::input_format_t::json, true);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& kError) {
        strError = kError.what();
        return false;
    }
    if (!bParsed || kBuilder.Failed()) {
        strError = kBuilder.Failed() ? kBuilder.Error() : "the text is not valid JSON";
        return false;
    }
    kRoot = kBuilder.TakeRoot();
    return true;
}

} // namespace json
