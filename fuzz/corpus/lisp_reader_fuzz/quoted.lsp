'(a b (c . d) "str" 1 -2.5e3 nil T) ; comment
