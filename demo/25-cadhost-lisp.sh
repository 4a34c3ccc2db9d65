#!/usr/bin/env bash
# Demo: AutoLISP in the CAD host draws a bolt circle
# AutoLISP in the CAD host draws a bolt circle, reads it back and changes it; --help and QUIT
# expect: Holes: 6, first at 45.0
# expect: (10 22.5 -38.9711 0.0)
# expect: (7 circles, no line after QUIT: 0 lines)
set -euo pipefail
out="$TORQVANE_ROOT/drawings"
mkdir -p "$out"
echo "\$ cadhost --help | head -3"
cadhost --help | head -3
cat > "$out/flange.scr" <<'EOF'
; A flange: an outer circle and six bolt holes placed by an AutoLISP function.
(defun hole (c r) (entmake (list '(0 . "CIRCLE") '(8 . "HOLES") (cons 10 c) (cons 40 r))))
(defun bolts (n pcd r / k) (setq k 0) (repeat n (hole (polar '(0.0 0.0 0.0) (* k (/ (* 2 pi) n)) (/ pcd 2.0)) r) (setq k (1+ k))) n)
(entmake '((0 . "CIRCLE") (10 0.0 0.0 0.0) (40 . 60.0)))
(bolts 6 90 5.5)
(setq ss (ssget "X" '((8 . "HOLES"))))
(princ (strcat "\nHoles: " (itoa (sslength ss)) ", first at " (rtos (cadr (assoc 10 (entget (ssname ss 0)))) 2 1)))
(regapp "FLANGE")
(setq e (entlast))
(entmod (append (entget e) '((-3 ("FLANGE" (1000 . "M10"))))))
(cadr (assoc -3 (entget e '("FLANGE"))))
(mapcar '(lambda (x) (* x x)) '(1 2 3))
QUIT
LINE 0,0 10,10 
EOF
echo "\$ cadhost --script flange.scr --save flange.dxf"
cadhost --script "$out/flange.scr" --save "$out/flange.dxf" --transcript "$out/flange.txt"
echo
echo "Drawing saved as $out/flange.dxf ($(grep -c '^CIRCLE$' "$out/flange.dxf") circles, no line after QUIT: $(grep -c '^LINE$' "$out/flange.dxf" || true) lines)"
