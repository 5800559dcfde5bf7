# Writes a resource script holding a 32x32, 32-bit icon as resource 100, the
# id the program looks its own icon up by. The picture has four quadrants so
# a test can tell rows, columns and colour channels apart:
#   top left red, top right green, bottom left blue, bottom right transparent.
# Raw resource data keeps a binary .ico file out of the sources.
function(herdcaller_write_test_icon_rc output)
  set(size 32)
  math(EXPR half "${size} / 2")
  math(EXPR last "${size} - 1")
  # Icon bitmaps run bottom-up; the header's height counts colour and mask.
  math(EXPR doubled "${size} * 2")
  set(icon "1 3 {\n  40L, ${size}L, ${doubled}L, 1, 32, 0L, 0L, 0L, 0L, 0L, 0L,\n")
  foreach(row RANGE ${last} 0 -1)
    set(line "  ")
    foreach(column RANGE 0 ${last})
      if(row LESS half AND column LESS half)
        set(pixel 0xFFFF0000L)
      elseif(row LESS half)
        set(pixel 0xFF00FF00L)
      elseif(column LESS half)
        set(pixel 0xFF0000FFL)
      else()
        set(pixel 0x00000000L)
      endif()
      string(APPEND line "${pixel}, ")
    endforeach()
    string(APPEND icon "${line}\n")
  endforeach()
  # AND mask, one bit per pixel, 1 = transparent; a row of 32 bits is one
  # DWORD whose first byte holds the leftmost pixels (most significant bit first).
  foreach(row RANGE ${last} 0 -1)
    if(row LESS half)
      set(mask 0x00000000L)
    else()
      set(mask 0xFFFF0000L)  # bytes 0 and 1 (left) opaque, bytes 2 and 3 (right) transparent
    endif()
    if(row EQUAL 0)
      string(APPEND icon "  ${mask}\n")
    else()
      string(APPEND icon "  ${mask},\n")
    endif()
  endforeach()
  string(APPEND icon "}\n")
  math(EXPR bytes "40 + ${size} * ${size} * 4 + ${size} * 4")
  string(APPEND icon "100 14 { 0, 1, 1, 0x2020, 0, 1, 32, ${bytes}L, 1 }\n")
  file(WRITE ${output} "${icon}")
endfunction()
