/*
 * Holds the whole --help text as one constant string, ready to be printed as it stands. The
 * include is needed for linking: a const pointer at namespace scope is private to its source file
 * unless an extern declaration comes first, and the header has that declaration.
 */
#include "help_text.h"

// A raw string: line breaks, indents and quote marks are printed just as typed, and it ends at the
// first closing bracket directly followed by a quote mark, so the text must not hold that pair.
// The limits in it, such as 1 to 16 for --scale, are typed by hand and have to be changed along
// with the code. By the formula for levels, a grey of 128 gives 128 x 15 / 255 = 7.53, so level 8.
const char* const help_text = R"(Usage: dotweave-convert COMMAND [OPTIONS] ARGUMENTS

Converts between PNG files and Dotweave's plane picture sets (BASE.B1, BASE.R1,
BASE.G1, BASE.E1), and makes random-dot stereograms in batch with the same
generator as dotweave, dot for dot.

Commands:
  planes IN.png OUT_BASE [--depth | --indexed]
      A PNG file into a plane set. A grey depth map (brighter is nearer) becomes
      the 16 depth levels, level = round(grey x 15 / 255), drawn in the palette
      index of that level (index = level, the default layer order); a picture
      whose colours all are colours of the normal palette keeps their indices.
      By default a picture made only of normal-palette colours is taken as
      indexed, any other as a depth map (a colour picture by its brightness).
      A picture of another size than 640x400 is scaled to fit, keeping its
      shape, centred on black. PNG files of up to 8192 dots a side are read.
        --depth     take the picture as a depth map (e.g. a black and white
                    map, whose colours are also palette colours)
        --indexed   take the colours as palette indices (others: the nearest)

  png IN_BASE OUT.png [--scale N]
      A plane set (its base, or its .B1 file) into a 16-colour PNG file in the
      normal palette.
        --scale N   every dot N x N (1 to 16)

  stereogram [OPTIONS] INPUT... -o OUTDIR
      Stereograms of plane sets (a base, or its .B1 file) and PNG files, each
      written into OUTDIR under its input's name: a plane set, or NAME.png.
      The creation conditions are those of the .RDS file beside each input
      (BASE.RDS, any case), or the defaults where there is none.
        -o, --output OUTDIR    where the stereograms go (made if missing)
        --png                  write PNG files instead of plane sets
        --scale N              with --png: every dot N x N
        --conditions FILE.RDS  these conditions for every input
        --mono                 black and white dots
        --no-marks             no assist marks
        --depth, --indexed     how PNG inputs are read, as for planes; a depth
                               map's levels take the layer order in force
        -j, --jobs N           pictures made at once (default: one per core)
      An input that fails is reported and skipped; the others are still made.

Options:
  -h, --help     this text
  --version      the version

Exit codes: 0 done, 1 an input could not be read or an output not written,
2 bad usage.

Examples:
  dotweave-convert planes depth.png DEPTH
  dotweave-convert stereogram DEPTH samples/*.B1 -o out --png --scale 2
  dotweave-convert stereogram photo.png --mono -o out
  dotweave-convert png out/DISC out/disc.png
)";
