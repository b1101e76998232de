// Linked into engine.js after emscripten's own code (--post-js), where its in-memory file
// system (MEMFS) is in reach. A file the engine writes from its own memory is kept as Blobs of
// a few megabytes each instead of one array grown to the whole program: the bytes leave the
// engine's memory piece by piece as they are written, and the download is made of those same
// pieces (Module.takeFile), with no second whole copy. A 190 MB program so costs one copy of
// its bytes, not three (into the growing array, out of it into the download).
//
// Such a file is written only at its end, which is all the engine's output does; reading it,
// writing elsewhere in it or cutting it shorter (but to nothing) fails with EIO rather than
// giving wrong bytes. Files the page writes (the fragment) stay plain MEMFS files.
(function () {
  // Few enough Blobs for a large program, small enough to stay a piece.
  const PieceBytes = 8 << 20;
  const EIO = 29; // emscripten's errno numbers are WASI's
  const Plain = Object.assign({}, MEMFS.stream_ops);
  const PlainSetAttribute = MEMFS.node_ops.setattr;
  // A file's node takes its operations from MEMFS's table, made when the file system starts
  // (before this runs) from the operations below: both get the new ones.
  const Streams = [MEMFS.stream_ops], Nodes = [MEMFS.node_ops];
  if (MEMFS.ops_table) Streams.push(MEMFS.ops_table.file.stream), Nodes.push(MEMFS.ops_table.file.node);
  const SetStream = (name, operation) => Streams.forEach((ops) => { ops[name] = operation; });

  function Fail() { throw new FS.ErrnoError(EIO); }

  // The staged bytes become one more piece; Blob copies them, so the stage is used again.
  function Seal(node) {
    if (node.staged === 0) return;
    node.pieces.push(new Blob([node.stage.subarray(0, node.staged)]));
    node.staged = 0;
  }

  // The first bytes of an empty file come from the engine's memory: it is the engine's output.
  function BeginsInPieces(node, buffer) {
    return !node.pieces && node.usedBytes === 0 && buffer.buffer === HEAP8.buffer;
  }

  SetStream('write', function (stream, buffer, offset, length, position, canOwn) {
    const node = stream.node;
    if (!node.pieces && !BeginsInPieces(node, buffer)) return Plain.write(stream, buffer, offset, length, position, canOwn);
    if (!length) return 0;
    if (position !== node.usedBytes) Fail();
    if (!node.pieces) {
      node.pieces = [];
      node.stage = new Uint8Array(PieceBytes);
      node.staged = 0;
      node.contents = null;
    }
    node.timestamp = Date.now();
    for (let done = 0; done < length;) {
      const take = Math.min(length - done, PieceBytes - node.staged);
      node.stage.set(buffer.subarray(offset + done, offset + done + take), node.staged);
      node.staged += take;
      done += take;
      if (node.staged === PieceBytes) Seal(node);
    }
    node.usedBytes += length;
    return length;
  });

  // Room set aside in advance is what costs the copies: a file of pieces needs none, and an
  // empty file (the engine's output before its first bytes) is to become one. Only the engine
  // sets room aside, and only as a hint.
  SetStream('allocate', function (stream, offset, length) {
    if (stream.node.pieces || stream.node.usedBytes === 0) return;
    Plain.allocate(stream, offset, length);
  });

  SetStream('read', function (stream) {
    if (stream.node.pieces) Fail();
    return Plain.read.apply(this, arguments);
  });

  SetStream('mmap', function (stream) {
    if (stream.node.pieces) Fail();
    return Plain.mmap.apply(this, arguments);
  });

  const SetAttribute = function (node, attr) {
    if (node.pieces && attr.size !== undefined && attr.size !== node.usedBytes) {
      if (attr.size !== 0) Fail();
      node.pieces = [];
      node.staged = 0;
      node.usedBytes = 0;
    }
    const rest = Object.assign({}, attr);
    if (node.pieces) delete rest.size;
    return PlainSetAttribute(node, rest);
  };
  Nodes.forEach((ops) => { ops.setattr = SetAttribute; });

  // The file at Path as a Blob of its pieces (of its bytes, for a plain file), and the file removed.
  Module['takeFile'] = function (path, type) {
    const node = FS.lookupPath(path).node;
    let blob;
    if (node.pieces) {
      Seal(node);
      node.stage = null;
      blob = new Blob(node.pieces, { type: type || '' });
    } else {
      blob = new Blob([FS.readFile(path)], { type: type || '' });
    }
    FS.unlink(path);
    return blob;
  };
})();
