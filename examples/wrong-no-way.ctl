examples/square.dat examples/square-no-way.ans
