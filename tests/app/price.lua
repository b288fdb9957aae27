-- A tinted band at the start of the cell, and the text after it.
setcolor(255, 200, 0)
drawrect(x, y, 26, height)
x = x + 30
