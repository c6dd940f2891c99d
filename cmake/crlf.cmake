# cmake -DIN=file -DOUT=file [-DVERSION=v] -P crlf.cmake: a copy with CR LF line ends, @VERSION@
# filled in.
file(READ ${IN} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
if(DEFINED VERSION)
  string(REPLACE "@VERSION@" "${VERSION}" text "${text}")
endif()
file(WRITE ${OUT} "${text}")
