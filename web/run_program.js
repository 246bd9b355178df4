// Runs one program of the WebAssembly build as a process runs in a folder
// of its own: the files it is given are the folder's, and what comes back
// is its exit status, its standard output and error, and the files it wrote
// or changed. A module's main runs once, so every run is a fresh instance.
// The page and the tests under node run the programs through this alone.
'use strict';

async function runProgram(create, files, args, moduleOptions) {
  const module = await create(Object.assign({
    noInitialRun: true,
    // The program's end is a status to hand back, never the page's or
    // node's end.
    quit: (status, toThrow) => {
      throw toThrow;
    },
  }, moduleOptions));
  const FS = module.FS;
  FS.mkdir('/work');
  for (const [name, bytes] of Object.entries(files)) FS.writeFile('/work/' + name, bytes);
  FS.chdir('/work');
  // Descriptors 1 and 2 become files in memory (the lowest free numbers are
  // taken): the console's byte by byte decoding would take seconds for the
  // transcript of a large file.
  FS.close(FS.getStream(1));
  FS.close(FS.getStream(2));
  FS.open('/stdout', 'w');
  FS.open('/stderr', 'w');
  const status = module.callMain(args);
  const written = {};
  for (const name of FS.readdir('/work')) {
    if (!FS.isFile(FS.stat('/work/' + name).mode)) continue;
    const bytes = FS.readFile('/work/' + name);
    const given = files[name];
    if (given === undefined || !sameBytes(bytes, given)) written[name] = bytes;
  }
  return {status, stdout: FS.readFile('/stdout'), stderr: FS.readFile('/stderr'), written};
}

function sameBytes(a, b) {
  if (typeof b === 'string') b = new TextEncoder().encode(b);
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; ++i) {
    if (a[i] !== b[i]) return false;
  }
  return true;
}

if (typeof module !== 'undefined') module.exports = {runProgram};
