# benchmark: being written
