// Parses a whole G-code file with the gcode-parser package and prints the number of lines it
// returned. Used by reader_bench.py as the parser to compare the reader with.
const parser = require('gcode-parser');

const results = parser.parseFileSync(process.argv[2]);
console.log(results.length);
