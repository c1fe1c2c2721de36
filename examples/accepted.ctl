examples/square.dat examples/square-accepted.ans
