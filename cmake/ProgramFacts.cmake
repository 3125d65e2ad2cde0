# What the program reads and what it is built on, said once. The project's and
# the package's descriptions, the desktop entry, the manual page and the
# install checks are made from these; the README and the decoders' own table
# are compared with them by tests (docs_agree, PictureFormats).
set(QUIB_PICTURE_FORMATS BMP GIF PNG JPEG)
set(QUIB_PICTURE_MIME_TYPES image/bmp image/gif image/png image/jpeg)
# The libraries the program and its window link, as the README names them.
set(QUIB_LIBRARIES "Qt 6 Widgets" libpng giflib libjpeg "Little CMS" libspectrum)

# "A, B, C and D" of a list.
function(quib_spoken_list out)
  list(POP_BACK ARGN last)
  list(JOIN ARGN ", " first)
  if(first)
    set(${out} "${first} and ${last}" PARENT_SCOPE)
  else()
    set(${out} "${last}" PARENT_SCOPE)
  endif()
endfunction()

quib_spoken_list(QUIB_FORMATS_SPOKEN ${QUIB_PICTURE_FORMATS})
quib_spoken_list(QUIB_LIBRARIES_SPOKEN ${QUIB_LIBRARIES})
