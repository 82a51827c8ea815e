# statistics and decision tree: being written
