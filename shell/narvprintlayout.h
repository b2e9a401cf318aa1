// How a view's lines fall onto printed pages, and which pages the print
// preview shows. No window here.
#pragma once

#include <cstddef>
#include <string>

// Pages for `lines` lines at `perPage` lines a page: at least one, and no
// empty page after the last line.
int NarvPageCount(size_t lines, size_t perPage);

// The first line of `page` (from 1) and the number of lines on it.
struct NarvPageLines {
    size_t first = 0;
    size_t count = 0;
};
NarvPageLines NarvLinesOfPage(size_t lines, size_t perPage, int page);

// The pages the preview shows: one, or two side by side.
class NarvPreviewPages {
public:
    // A document of `highest` pages (at least 1); page 1 shows alone.
    explicit NarvPreviewPages(int highest);

    int First() const { return first_; }
    // The second page; 0 when it shows no page.
    int Second() const { return twoPages_ ? last_ : 0; }
    bool TwoPages() const { return twoPages_; }
    int Highest() const { return highest_; }

    bool CanPrevious() const { return first_ != 1; }
    bool CanNext() const { return (twoPages_ && last_ > first_ ? last_ : first_) < highest_; }
    // Both shown pages one back or on.
    void Previous();
    void Next();
    // Shows the first page alone.
    void OnePage();
    // Adds the next page beside the first; at the last page the pair moves
    // back one so the last two show; a one-page document shows an empty
    // second page.
    void TwoPage();

    // "Page N" or, for two different pages, "Page N - M".
    std::string Text() const;

private:
    int highest_;
    int first_ = 1;
    int last_ = 1;
    bool twoPages_ = false;
};
