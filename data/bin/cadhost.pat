; Hatch patterns of the CAD host (-BHATCH "_p" NAME), in millimetres at scale 1.
; Format: "*NAME, description", then one line per family of parallel lines:
;   angle (degrees), x and y of a point on one line, shift along the line and distance to
;   the next line (both in the line's own directions), then dash lengths if the line is dashed
;   (a positive length drawn, a negative one left out, 0 a dot).
;
; Source: the section-lining symbols of ASME Y14.2 (formerly ANSI Y14.2M, "Line conventions and
; lettering"), which draws them as thin lines at 45 degrees, 1/8 inch (3.175 mm) apart:
;   ANSI31  cast iron, and the general symbol for any material: single lines.
;   ANSI32  steel: the lines in pairs, 1/8 inch apart inside a pair, the pairs 3/8 inch apart.
;   ANSI37  lead, zinc, magnesium, sound and heat insulation: lines crossed at 90 degrees.
; And two line families of the same spacing without a material meaning:
;   LINE    horizontal lines; NET  horizontal and vertical lines (a square grid).
*ANSI31, ANSI iron, general section lining
45, 0,0, 0,3.175
*ANSI32, ANSI steel
45, 0,0, 0,9.525
45, 4.490128,0, 0,9.525
*ANSI37, ANSI lead, zinc, magnesium, insulation
45, 0,0, 0,3.175
135, 0,0, 0,3.175
*LINE, parallel horizontal lines
0, 0,0, 0,3.175
*NET, horizontal and vertical grid
0, 0,0, 0,3.175
90, 0,0, 0,3.175
