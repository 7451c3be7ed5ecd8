/*
 * Turns log entries into records and writes them as csv or JSON. Both writers take the same path:
 * callRecordOf converts an entry, fieldsOf lays the record out as an array, and the writer joins
 * the values with its format's quoting. The output gathers in a BlockWriter, which passes it to
 * the stream in blocks of 64 KB or a little more and the rest when it is destroyed. Names and
 * values are paired by index alone, so fieldsOf and kCallRecordFields must keep the same order.
 */
#include "logs/callrecords.h"

#include <array>
#include <cstdio>
#include <iterator>
#include <string_view>

#include "logs/calldate.h"
#include "logs/logidentity.h"
#include "tv/text/cp437.h"

namespace logs {

namespace {

// Code page 437 as UTF-8; the control range keeps its controls (the glyphs a PC shows for
// them are a picture, not the data).
std::string dataUtf8(std::string_view text) {
    // Three bytes for each character is the most code page 437 needs in UTF-8 (its box drawing
    // characters take three), so end cannot run past the string. The resize below cuts the rest:
    // bytes 4D 81 ("Mü") reserve 6 and keep 3.
    std::string out(text.size() * 3, '\0');
    char* end = out.data();
    for (const char ch : text) {
        const auto byte = static_cast<uint8_t>(ch);
        if (byte < 0x80)
            *end++ = ch;
        else
            end = tv::cp437::putUtf8(end, tv::cp437::toUnicode(byte));
    }
    out.resize(static_cast<size_t>(end - out.data()));
    return out;
}

// Drops the blanks that pad a tag at its end, so that a record holds "In" and not "In ".
std::string kindText(uint8_t kind) {
    std::string_view tag = kindListTag(kind);
    while (!tag.empty() && tag.back() == ' ')
        tag.remove_suffix(1);
    return std::string(tag);
}

std::optional<std::string> isoDate(std::string_view dateText) {
    const std::optional<CallDate> date = callDateOf(dateText);
    if (!date) return std::nullopt;
    // "1997-06-17" takes 11 bytes with its NUL; snprintf would cut a longer text rather than write
    // past the array.
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date->year, date->month, date->day);
    return std::string(text);
}

std::string logNameOf(const TLogEntry& entry, const FormatLogNames& logNames) {
    return dataUtf8(logNameAt(logNames, entry.FileIndex));
}

bool isControl(char c) {
    // Where char is signed, the bytes of a UTF-8 character are negative and would count as below
    // 0x20 without the cast.
    const auto byte = static_cast<uint8_t>(c);
    return byte < 0x20 || byte == 0x7F;
}

// Looks through the whole field first, since the opening quote has to go out before its content.
// The field Smith, "Bob" becomes "Smith, ""Bob""".
void putCsvField(std::string& out, std::string_view field) {
    bool quote = false;
    for (const char c : field)
        quote = quote || c == ',' || c == '"' || isControl(c);
    if (!quote) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void putJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<uint8_t>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (isControl(c)) {
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}

// The records go out in blocks, not a stream call per field.
class BlockWriter {
  public:
    // The room above kBlock takes the record that crosses the limit, normally without a new
    // allocation.
    explicit BlockWriter(std::ostream& out) : out_(out) { text.reserve(kBlock + 4096); }
    // Writes what is left, so the stream must outlive the writer and is complete only after this.
    ~BlockWriter() { out_.write(text.data(), static_cast<std::streamsize>(text.size())); }
    // Call after each record.
    void recordDone() {
        // Checked between records only, so a block can exceed kBlock by the end of its last
        // record.
        if (text.size() < kBlock) return;
        out_.write(text.data(), static_cast<std::streamsize>(text.size()));
        text.clear();
    }

    std::string text;

  private:
    static constexpr size_t kBlock = 1 << 16;
    std::ostream& out_;
};

constexpr size_t kFieldCount = std::size(kCallRecordFields);

// A field as both formats write it: a text (quoted where the format needs it), a number,
// or nothing (an empty csv field, json null).
struct FieldValue {
    std::string text;
    bool quoted = true;
    // Only the JSON writer looks at this; csv gets the empty text that goes with it.
    bool null = false;
};

FieldValue number(int64_t value) {
    return {std::to_string(value), false, false};
}

// In the order of kCallRecordFields.
std::array<FieldValue, kFieldCount> fieldsOf(const CallRecord& r) {
    // The compiler rejects a value too many, but not one too few (the last would be left empty) or
    // two in the wrong order.
    return {FieldValue{r.kind},
            number(r.line),
            r.date ? FieldValue{*r.date} : FieldValue{{}, true, true},
            FieldValue{r.time},
            FieldValue{r.name},
            FieldValue{r.log},
            number(r.start),
            number(r.end)};
}

}  // namespace

CallRecord callRecordOf(const TLogEntry& entry, const FormatLogNames& logNames) {
    CallRecord record;
    record.kind = kindText(entry.Kind);
    record.line = entry.Node;
    // Parsed from the log's own bytes; the result is plain ASCII and needs no conversion.
    record.date = isoDate(entry.Date.view());
    record.time = dataUtf8(entry.Time.view());
    record.name = dataUtf8(entry.Name.view());
    record.log = logNameOf(entry, logNames);
    record.start = entry.StartPos;
    record.end = entry.EndPos;
    return record;
}

void writeCallsCsv(const TLogEntryCollection& entries, const FormatLogNames& logNames,
                   std::ostream& out) {
    BlockWriter w(out);
    for (size_t i = 0; i < std::size(kCallRecordFields); ++i) {
        if (i > 0) w.text += ',';
        w.text += kCallRecordFields[i];
    }
    // The header goes out even when there are no calls.
    w.text += "\r\n";
    for (const TLogEntry& entry : entries) {
        const std::array<FieldValue, kFieldCount> fields = fieldsOf(callRecordOf(entry, logNames));
        for (size_t i = 0; i < fields.size(); ++i) {
            if (i > 0) w.text += ',';
            if (fields[i].quoted)
                putCsvField(w.text, fields[i].text);
            else
                w.text += fields[i].text;
        }
        w.text += "\r\n";
        w.recordDone();
    }
}

void writeCallsJson(const TLogEntryCollection& entries, const FormatLogNames& logNames,
                    std::ostream& out) {
    BlockWriter w(out);
    w.text += '[';
    // Written before each record, not after it, so that no comma follows the last one.
    std::string_view separator = "\n";
    for (const TLogEntry& entry : entries) {
        const std::array<FieldValue, kFieldCount> fields = fieldsOf(callRecordOf(entry, logNames));
        w.text += separator;
        w.text += '{';
        for (size_t i = 0; i < fields.size(); ++i) {
            if (i > 0) w.text += ',';
            putJsonString(w.text, kCallRecordFields[i]);
            w.text += ':';
            if (fields[i].null)
                w.text += "null";
            else if (fields[i].quoted)
                putJsonString(w.text, fields[i].text);
            else
                w.text += fields[i].text;
        }
        w.text += '}';
        separator = ",\n";
        w.recordDone();
    }
    // Without calls the output is "[]"; otherwise the last object's line is ended first.
    w.text += entries.empty() ? "]\n" : "\n]\n";
}

}  // namespace logs
