#!/usr/bin/env bash
# Makes images of the invoice report to look at: the pages of a sample PDF (pdftoppm) and the
# preview window under Xvfb. Usage: tools/report-images.sh [build-folder] [output-folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=${2:-$build/report-images}
mkdir -p "$out"
cmake --build "$build" --target tolvar_report_images -j 2
xvfb-run -a -s "-screen 0 1400x1100x24" "$build/tools/report_images/tolvar_report_images" "$out"
pdftoppm -r 100 -png "$out/fatura.pdf" "$out/page"
pdfinfo "$out/fatura.pdf"
ls "$out"
