#include "platform/photo/photo_wcs.h"

#include <wcs.h>
#include <wcsfix.h>
#include <wcshdr.h>

#include <cmath>
#include <string_view>
#include <vector>

namespace uf {

struct PhotoWcs::Record {
    wcsprm* all = nullptr;  // what wcspih made
    int count = 0;
    wcsprm celestial{};  // the two celestial axes of the chosen one
    bool made = false;
    ~Record() {
        if (made)
            wcsfree(&celestial);
        if (all != nullptr)
            wcsvfree(&count, &all);
    }
};

namespace {

// Whether a card is a keyword = value card wcslib may see: a keyword of A-Z, 0-9, '-' and '_',
// and a string value closed within the card (wcslib 7.12 writes past its buffers on an
// unclosed one).
bool plainCard(std::string_view card) {
    if (card.size() != 80 || card.substr(8, 2) != "= ")
        return false;
    for (char c : card.substr(0, 8))
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == ' '))
            return false;
    for (char c : card)
        if (c < ' ' || c > '~')
            return false;
    const std::size_t start = card.find_first_not_of(' ', 10);
    if (start == std::string_view::npos || card[start] == '/')
        return false;  // no value
    if (card[start] != '\'')
        return true;
    // A string: quotes doubled inside, closed by a single quote within 68 characters.
    for (std::size_t i = start + 1; i < card.size(); ++i) {
        if (card[i] != '\'')
            continue;
        if (i + 1 < card.size() && card[i + 1] == '\'') {
            ++i;
            continue;
        }
        return i - start <= 69;
    }
    return false;
}

// The keyword of a card without its blanks.
std::string_view keywordOf(std::string_view card) {
    std::string_view key = card.substr(0, 8);
    while (!key.empty() && key.back() == ' ')
        key.remove_suffix(1);
    return key;
}

// The integer value of a card, or -1.
int smallIntegerOf(std::string_view card) {
    const std::size_t start = card.find_first_not_of(' ', 10);
    if (start == std::string_view::npos || card[start] < '0' || card[start] > '9')
        return -1;
    const std::size_t end = card.find_first_not_of("0123456789", start);
    if (end != std::string_view::npos && card[end] != ' ' && card[end] != '/')
        return -1;
    const std::string_view digits = card.substr(start, end - start);
    return digits.size() == 1 ? digits[0] - '0' : -1;
}

// Whether a SIP coefficient card (A_p_q, B_p_q, AP_p_q, BP_p_q) fits its polynomial's order:
// wcslib 7.12 crashes on coefficients it has no order for.
bool sipCardFits(std::string_view key, const int orders[4]) {
    const std::size_t bar = key.find('_');
    const std::string_view family = key.substr(0, bar);
    const int which = family == "A" ? 0 : family == "B" ? 1 : family == "AP" ? 2 : 3;
    const std::string_view rest = key.substr(bar + 1);
    if (rest == "ORDER" || rest == "DMAX")
        return orders[which] >= 0;
    if (rest.size() != 3 || rest[1] != '_' || rest[0] < '0' || rest[0] > '9' || rest[2] < '0' ||
        rest[2] > '9')
        return false;
    return orders[which] >= 0 && (rest[0] - '0') + (rest[2] - '0') <= orders[which];
}

bool isSipKey(std::string_view key) {
    return key.rfind("A_", 0) == 0 || key.rfind("B_", 0) == 0 || key.rfind("AP_", 0) == 0 ||
           key.rfind("BP_", 0) == 0;
}

}  // namespace

std::unique_ptr<PhotoWcs> PhotoWcs::fromHeader(const std::string& fullHeader, std::string& error) {
    error.clear();
    // Plain cards only, and SIP coefficients only with their orders (0 to 9).
    std::vector<std::string_view> cards;
    int orders[4] = {-1, -1, -1, -1};
    for (std::size_t at = 0; at + 80 <= fullHeader.size(); at += 80) {
        const std::string_view card(fullHeader.data() + at, 80);
        if (!plainCard(card))
            continue;
        cards.push_back(card);
        const std::string_view key = keywordOf(card);
        const char* names[4] = {"A_ORDER", "B_ORDER", "AP_ORDER", "BP_ORDER"};
        for (int k = 0; k < 4; ++k)
            if (key == names[k])
                orders[k] = smallIntegerOf(card);
    }
    // SIP needs both polynomials and both axes marked -SIP (wcslib 7.12 crashes on less): else
    // the distortion is left out, its coefficients and its mark both.
    int sipAxes = 0;
    for (std::string_view card : cards) {
        const std::string_view key = keywordOf(card);
        if ((key == "CTYPE1" || key == "CTYPE2") && card.find("-SIP'") != std::string_view::npos)
            ++sipAxes;
    }
    const bool sip = sipAxes == 2 && orders[0] >= 0 && orders[1] >= 0;
    std::string header;
    for (std::string_view card : cards) {
        const std::string_view key = keywordOf(card);
        if (isSipKey(key) && (!sip || !sipCardFits(key, orders)))
            continue;
        std::string kept(card);
        const std::size_t mark = kept.find("-SIP'");
        if (!sip && key.rfind("CTYPE", 0) == 0 && mark != std::string::npos)
            kept.replace(mark, 4, "    ");
        header.append(kept);
    }
    if (header.size() < 80)
        return nullptr;
    std::unique_ptr<PhotoWcs> wcs(new PhotoWcs);
    wcs->record_ = std::make_unique<Record>();
    Record& r = *wcs->record_;
    int rejected = 0;
    const int count = static_cast<int>(header.size() / 80);
    if (wcspih(const_cast<char*>(header.data()), count, WCSHDR_all, 0, &rejected, &r.count,
               &r.all) != 0 ||
        r.count < 1)
        return nullptr;
    for (int i = 0; i < r.count; ++i) {
        wcsprm& one = r.all[i];
        int status[NWCSFIX];
        wcsfix(7, nullptr, &one, status);
        if (wcsset(&one) != 0 || one.lng < 0 || one.lat < 0)
            continue;
        int axes[2] = {one.lng + 1, one.lat + 1};
        int two = 2;
        r.celestial.flag = -1;
        if (wcssub(1, &one, &two, axes, &r.celestial) != 0) {
            wcsfree(&r.celestial);
            r.celestial = wcsprm{};
            continue;
        }
        r.made = true;
        if (wcsset(&r.celestial) != 0) {
            error = "the FITS header's world coordinates cannot be used";
            return nullptr;
        }
        return wcs;
    }
    return nullptr;
}

PhotoWcs::~PhotoWcs() = default;

std::optional<PhotoPixel> PhotoWcs::pixelOf(const SkyPlace& place) const {
    wcsprm& w = record_->celestial;
    double world[2] = {0, 0};
    world[w.lng] = place.raDeg;
    world[w.lat] = place.decDeg;
    double intermediate[2], phi, theta, pixel[2];
    int status = 0;
    if (wcss2p(&w, 1, 2, world, &phi, &theta, intermediate, pixel, &status) != 0 ||
        !std::isfinite(pixel[0]) || !std::isfinite(pixel[1]))
        return std::nullopt;
    return PhotoPixel{pixel[0] - 1, pixel[1] - 1};
}

std::optional<SkyPlace> PhotoWcs::placeOf(const PhotoPixel& pixel) const {
    wcsprm& w = record_->celestial;
    double in[2] = {pixel.x + 1, pixel.y + 1};
    double intermediate[2], phi, theta, world[2];
    int status = 0;
    if (wcsp2s(&w, 1, 2, in, intermediate, &phi, &theta, world, &status) != 0 ||
        !std::isfinite(world[0]) || !std::isfinite(world[1]))
        return std::nullopt;
    return SkyPlace{world[w.lng], world[w.lat]};
}

}  // namespace uf
