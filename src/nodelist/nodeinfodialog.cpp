#include "nodelist/nodeinfodialog.h"

#include <array>

#include "nodelist/namecase.h"
#include "nodelist/phonecost.h"
#include "tv/controls/statictext.h"
#include "uisupport/box.h"
#include "uisupport/colortext.h"

namespace nodelist {

using namespace tv;

namespace {

constexpr uint8_t kValueColour = 0x1E;  // bright yellow on blue
// The values start behind the labels and are as wide as the record's widest text;
// the box closes right of them, the dialog one column further: 56 x 16.
constexpr int kValueX = 14;
constexpr int kValueEnd = kValueX + static_cast<int>(kInfoTextWidth);

// The session password is a secret: the dialog tells only whether there is one.
std::string maskedPassword(const std::string& password) {
    // The mask has a fixed length, so passwords of three and of nine characters look the same.
    return password.empty() ? std::string() : std::string(8, '*');
}

// Addresses are unsigned 16-bit numbers, whatever the record's type says.
std::string addressText(const TNodeInfoRec& info) {
    // The cast takes the sign away before printing: a stored -1 appears as 65535.
    auto number = [](int16_t field) { return std::to_string(static_cast<uint16_t>(field)); };
    return number(info.zone) + ":" + number(info.net) + "/" + number(info.node) + "." +
           number(info.point);
}

}  // namespace

std::unique_ptr<uisupport::TExtDialog> NodeInfoDialog(const TNodeInfoRec& info,
                                                      const std::string& flagsText, bool withEsc,
                                                      const std::string& costText) {
    auto dialog =
        std::make_unique<uisupport::TExtDialog>(TRect(0, 0, kValueEnd + 3, 16), "Node Info");
    dialog->options |= ofCentered;
    dialog->insert(std::make_unique<uisupport::TBox>(TRect(2, 1, kValueEnd + 1, 11), 0));

    const std::array<const char*, 8> labels = {
        "Node     :", "System   :", "Sysop    :", "City     :",
        "Flags    :", "Phone    :", "Cost     :", "Password :"};
    for (size_t i = 0; i < labels.size(); ++i) {
        const int y = 2 + static_cast<int>(i);
        dialog->insert(std::make_unique<TStaticText>(TRect(3, y, 13, y + 1), labels[i]));
    }
    const std::array<std::string, 8> values = {addressText(info),
                                               nameCase(info.systemName),
                                               nameCase(info.sysopName),
                                               nameCase(info.city),
                                               "<flags> " + flagsText,
                                               info.phone,
                                               costText,
                                               maskedPassword(info.password)};
    for (size_t i = 0; i < values.size(); ++i) {
        const int y = 2 + static_cast<int>(i);
        auto value = std::make_unique<uisupport::TColorText>(TRect(kValueX, y, kValueEnd, y + 1),
                                                             values[i], kValueColour);
        value->literal = true;  // the nodelist's and the mailer's bytes, as they stand
        dialog->insert(std::move(value));
    }

    auto ok =
        std::make_unique<uisupport::TExtButton>(TRect(8, 12, 28, 15), "O~K~", cmOK, bfDefault);
    if (!withEsc) ok->options |= ofCenterX;
    TView* okButton = dialog->insert(std::move(ok));
    if (withEsc)
        dialog->insert(std::make_unique<uisupport::TExtButton>(TRect(28, 12, 48, 15), "ESC",
                                                               cmCancel, bfNormal));
    okButton->select();
    return dialog;
}

std::string nodeCostNow(const std::string& phone, const std::string& costTablePath) {
    return PhoneCost(phone, costTablePath, platform::localNow());
}

}  // namespace nodelist
