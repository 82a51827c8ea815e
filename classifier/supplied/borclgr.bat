# Pluvarc starts this before every calculation, without waiting for it: it tidies
# the climogram bitmaps that a run ended by an error left behind. A run keeps each
# clgr<number>.bmp only for the moment it takes to turn it into its .jpg, so only
# bitmaps older than two minutes are taken, never one that a run is writing, and
# never a picture.
find . -maxdepth 1 -type f -name 'clgr*.bmp' -mmin +2 -exec rm -f {} +
