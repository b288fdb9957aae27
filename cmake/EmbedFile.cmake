# Writes OUT: the bytes of IN as the array SYMBOL and its size SYMBOL_size.
file(READ ${IN} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUT} "// Made from ${IN} by the build.\nextern const unsigned char ${SYMBOL}[] = {${bytes}};\nextern const unsigned long ${SYMBOL}_size = sizeof(${SYMBOL});\n")
