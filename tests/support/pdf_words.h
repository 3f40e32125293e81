#pragma once
// Where the words of a PDF stand, as pdftotext -bbox reads them back, and
// the faults of their placement: a word in the margin or off its page, two
// words that overlap.

#include <QString>
#include <string>
#include <vector>

struct PdfWord {
    double xMin, yMin, xMax, yMax;  // points from the page's top left
    QString text;
};

// The words of every page, in pdftotext's reading order.
std::vector<std::vector<PdfWord>> PdfWordsOf(const QString& pdf);

// Each word in the margin (closer than `margin` points to an edge) or off its
// page, and each two words that overlap (by more than a hair, which raised
// marks touching their minute leave), one line each; empty when every word
// stands clear on the page.
std::vector<std::string> PlacementFaults(const QString& pdf, double margin);
