/*
 * Decodes a node record made of 22 fixed bytes, holding numbers and lengths, and a variable part
 * with phone, password and packed names in that order. V7ReadNodeRecord fetches the bytes,
 * decodeV7Record checks and divides them, and V7Unpack expands the names. Decoding fills a local
 * record that replaces info only at the end, so a failure leaves the caller's data alone.
 */
#include "nodelist/v7record.h"

#include <algorithm>
#include <array>

namespace nodelist {

namespace {

int16_t signedWord(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<int16_t>(bytes[at] | bytes[at + 1] << 8);
}

uint16_t unsignedWord(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// Takes up to length bytes from the front of rest.
std::string take(std::span<const uint8_t>& rest, size_t length) {
    const size_t n = std::min(length, rest.size());
    // The text is copied out before rest moves on. Since each call starts where the last one
    // stopped, calls must follow the order of the stored fields.
    std::string text(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(n));
    rest = rest.subspan(n);
    return text;
}

std::string cut(std::string text, size_t width) {
    if (text.size() > width) text.resize(width);
    return text;
}

}  // namespace

std::string V7Unpack(std::span<const uint8_t> packed) {
    std::string text;
    text.reserve(packed.size() / 2 * 3);
    for (size_t at = 0; at + 1 < packed.size(); at += 2) {
        // The word 1683 is 1 * 1600 + 2 * 40 + 3 and gives "EAN". Words from 64000 up make the
        // first quotient 40, which the remainder brings back to 0, inside the alphabet.
        const unsigned w = unsignedWord(packed, at);
        text += kV7PackAlphabet[(w / 1600) % 40];
        text += kV7PackAlphabet[(w / 40) % 40];
        text += kV7PackAlphabet[w % 40];
    }
    return text;
}

bool decodeV7Record(std::span<const uint8_t> bytes, TNodeInfoRec& info) {
    if (bytes.size() < kV7RecordFixedBytes) return false;
    const size_t phoneLength = bytes[15];
    const size_t passwordLength = bytes[16];
    const size_t packedLength = bytes[20];
    // Three length bytes can add up to 765, so the sum is capped. With 100, 50 and 60 it is cut
    // from 210 to 160, and the packed text, being last, keeps only 10 bytes.
    const size_t own =
        std::min(phoneLength + passwordLength + packedLength, kV7RecordVariableBytes);
    if (bytes.size() < kV7RecordFixedBytes + own) return false;

    std::span<const uint8_t> rest = bytes.subspan(kV7RecordFixedBytes, own);
    TNodeInfoRec record;
    record.zone = signedWord(bytes, 0);
    record.net = signedWord(bytes, 2);
    record.node = signedWord(bytes, 4);
    record.point = signedWord(bytes, 6);
    record.callCost = unsignedWord(bytes, 8);
    record.msgFee = unsignedWord(bytes, 10);
    record.nodeFlags = unsignedWord(bytes, 12);
    record.modemType = bytes[14];
    record.phone = cut(take(rest, phoneLength), kInfoTextWidth);
    record.password = cut(take(rest, passwordLength), kPasswordWidth);
    const std::string names = V7Unpack(rest.first(std::min(packedLength, rest.size())));
    const std::string_view view(names);
    size_t at = 0;
    // These lengths count unpacked characters, and the fields follow one another in the order
    // systemName, sysopName, city.
    for (auto [field, length] : {std::pair{&record.systemName, size_t{bytes[17]}},
                                 std::pair{&record.sysopName, size_t{bytes[18]}},
                                 std::pair{&record.city, size_t{bytes[19]}}}) {
        // A start beyond the text would make substr throw; clamped to the end, it gives an empty
        // field.
        const size_t from = std::min(at, view.size());
        *field = cut(std::string(view.substr(from, length)), kInfoTextWidth);
        // Moves on by the stored length, not the cut one: a system name of 50 is kept to 39
        // characters, but the sysop name still starts at 50.
        at += length;
    }
    record.baudCode = bytes[21];
    info = std::move(record);
    return true;
}

bool V7ReadNodeRecord(TNodeInfoRec& info, int32_t offset, uisupport::UntypedFile& data) {
    if (offset < 0 || !data.seek(offset)) return false;
    std::array<uint8_t, kV7RecordMaxBytes> bytes{};
    const int64_t n = data.read(bytes.data(), static_cast<int64_t>(bytes.size()));
    if (n < 0) return false;
    // A short count is normal for a record near the end of the file; decodeV7Record decides
    // whether the bytes suffice.
    const auto done = static_cast<size_t>(n);
    return decodeV7Record(std::span<const uint8_t>(bytes).first(done), info);
}

}  // namespace nodelist
