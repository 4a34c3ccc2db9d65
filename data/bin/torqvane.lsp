; Loaded into every drawing by the core ([General] LispFiles of torqvane.ini).
; (c:TQINFO): the drawing's standard and scales on the command line.
(defun c:TQINFO ()
  (princ (strcat "\nStandard " (TQStdName)
                 ", scale " (rtos (TQGetScale) 2 4)
                 ", detail scale " (rtos (TQGetDimScale) 2 4)))
  (princ))
(princ)
