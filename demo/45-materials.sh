#!/usr/bin/env bash
# Demo: The material database: the shipped tables opened as the calculation programs open them, a table in Czech and in inch units, unit conversions
# matlist opens the installation's material database (bin/Mat) through the database object the
# calculation programs use. Where its values come from: bin/Mat/README.txt.
set -euo pipefail
for args in "" "MatTypes.SI --language CS" "MatTypes --language EN" \
            "--convert 7850 kg/m^3 kg/mm^3" "--convert 210000 MPa psi" "--convert 2 in mm"; do
  echo "\$ matlist $args"
  # shellcheck disable=SC2086
  matlist $args
  echo
done
