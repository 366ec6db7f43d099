#pragma once

#include <QString>
#include <QStringView>

#include <functional>

class QFont;
class QTextDocument;

namespace platform {

// Lays outside text out on the calling thread in steps short enough that a
// deadline looked at between them bounds the whole, whatever another thread
// has laid out before. Qt keeps the font engines it loads, and the fallback
// fonts behind each, per thread: on a thread that has not yet drawn a page's
// fonts most of what its layout costs is loading them, one font and script
// at a time, inside what the engine does as one step (a whole paragraph).
// So the fonts come first, each run of one font and one script a step of
// its own (only its characters not seen before in that font and script, at
// most kPieceLength of them), then the engine's own steps over the root
// frame's blocks, each now as cheap as on a thread that knows the fonts.
//
// `stop` is asked before each step; once it says so nothing more is done.
// What is laid out belongs to the calling thread; any thread.
class SteppedLayout {
  public:
    using Stop = std::function<bool()>;
    static constexpr int kPieceLength = 256;

    // A deadline of `seconds` of the calling thread's own processor time
    // from now, so that a loaded machine that holds the thread back does not
    // make a layout miss it. Read on the thread that made it.
    class Deadline {
      public:
        explicit Deadline(double seconds);
        bool passed() const;
        double used() const;
        Stop stop() const {
            return [this] { return passed(); };
        }

      private:
        double start_;
        double seconds_;
    };

    struct Reached {
        bool whole = false;
        // Before which document position the text was laid out (or had its
        // fonts loaded) when `stop` stopped it; the document's end when whole.
        int position = 0;
    };
    // Lays `document` out at `width`: its fonts, then its blocks. Until then
    // the document is held unlaid (a null page size), so that no change to
    // it lays anything out before the steps do; stopped, it is laid out only
    // before `position` (or not at all, when its fonts were still loading).
    static Reached layOut(QTextDocument& document, double width, const Stop& stop);
    // The two parts apart. Loading the fonts holds the document unlaid; the
    // blocks are laid out at least as far as the engine's first step, and a
    // block already laid out is never where they stop.
    static Reached loadFonts(QTextDocument& document, const Stop& stop);
    static Reached layOutBlocks(QTextDocument& document, double width, const Stop& stop);
    // Loads the fonts `text` is drawn from in `font` (a label's text): how
    // much of it, from its start (UTF-16 units), was done before `stop`.
    static qsizetype loadFonts(QStringView text, const QFont& font, const Stop& stop);
    // The processor time the calling thread has used, in seconds.
    static double threadSeconds();
};

}  // namespace platform
