// Runs a program of the WebAssembly build under node as a whole process in
// DIR: the folder's files are its files, its standard output, error and
// exit status this process's, and the files it writes land in DIR.
//
//   node --no-experimental-fetch run_module.js MODULE.js DIR [ARGUMENT]...
'use strict';
const fs = require('fs');
const path = require('path');
const {runProgram} = require('../../web/run_program.js');

const [modulePath, directory, ...args] = process.argv.slice(2);
const files = {};
for (const name of fs.readdirSync(directory)) {
  const file = path.join(directory, name);
  if (fs.statSync(file).isFile()) files[name] = fs.readFileSync(file);
}
runProgram(require(path.resolve(modulePath)), files, args).then((run) => {
  process.stdout.write(run.stdout);
  process.stderr.write(run.stderr);
  for (const [name, bytes] of Object.entries(run.written)) fs.writeFileSync(path.join(directory, name), bytes);
  process.exitCode = run.status;
});
