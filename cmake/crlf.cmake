# cmake -DIN=file -DOUT=file [-DVERSION=v] -P crlf.cmake: a copy with CR LF line ends, @VERSION@
# filled in.
cmake_minimum_required(VERSION 3.25)
file(READ ${IN} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
if(DEFINED VERSION)
  string(REPLACE "@VERSION@" "${VERSION}" text "${text}")
endif()
file(WRITE ${OUT} "${text}")
