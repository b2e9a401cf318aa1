/*
 * Splits a view's lines into fixed-size printed pages and tracks which one or two pages the print
 * preview shows. The two functions are plain arithmetic on the line count and page size.
 * NarvPreviewPages keeps the shown pair as first_ and last_; last_ counts only while twoPages_ is
 * set, and 0 there means an empty second slot.
 */
#include "shell/narvprintlayout.h"

#include <algorithm>

int NarvPageCount(size_t lines, size_t perPage) {
    if (perPage == 0 || lines == 0) return 1;
    // Rounds up: 25 lines at 10 a page gives (25 + 9) / 10 = 3 pages.
    return static_cast<int>((lines + perPage - 1) / perPage);
}

NarvPageLines NarvLinesOfPage(size_t lines, size_t perPage, int page) {
    NarvPageLines out;
    if (page < 1 || perPage == 0) return out;
    out.first = perPage * static_cast<size_t>(page - 1);
    if (out.first >= lines) return out;
    out.count = std::min(perPage, lines - out.first);
    return out;
}

NarvPreviewPages::NarvPreviewPages(int highest) : highest_(std::max(highest, 1)) {}

void NarvPreviewPages::Previous() {
    if (first_ <= 1) return;
    --first_;
    if (twoPages_ && last_ > 0) --last_;
    if (!twoPages_) last_ = first_;
}

void NarvPreviewPages::Next() {
    if (!CanNext()) return;
    ++first_;
    last_ = twoPages_ ? last_ + 1 : first_;
}

void NarvPreviewPages::OnePage() {
    twoPages_ = false;
    last_ = first_;
}

void NarvPreviewPages::TwoPage() {
    if (twoPages_) return;
    twoPages_ = true;
    if (first_ != highest_) {
        last_ = first_ + 1;
    } else if (highest_ >= 2) {
        first_ = highest_ - 1;
        last_ = highest_;
    } else {
        last_ = 0;
    }
}

std::string NarvPreviewPages::Text() const {
    std::string text = "Page " + std::to_string(first_);
    if (twoPages_ && last_ > 0 && last_ != first_) text += " - " + std::to_string(last_);
    return text;
}
