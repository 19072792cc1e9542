// BinaryFormatter's side of the comparison (run.sh): it reads the record that
// bench_peers wrote, then times encoding and decoding it, the same count as ours.
// Compiled together with tools/nrbf-peer/Peer.cs (the record's classes) as
// MunchSquad.exe, so its library name is the game's and its bytes can equal ours.
//
//   mono MunchSquad.exe DIR SAVES      prints "name ns_per_op", and whether the bytes match
using System;
using System.Diagnostics;
using System.IO;
using System.Linq;
using System.Runtime.Serialization.Formatters.Binary;

public static class SaveBench {
    static double Time(int n, Action op)
    {
        var watch = Stopwatch.StartNew();
        for (int i = 0; i < n; ++i)
            op();
        return watch.Elapsed.TotalMilliseconds * 1e6 / n;
    }

    public static int Main(string[] args)
    {
        int saves;
        if (args.Length != 2 || !int.TryParse(args[1], out saves) || saves <= 0) {
            Console.Error.WriteLine("usage: MunchSquad.exe DIR SAVES");
            return 2;
        }
        byte[] file = File.ReadAllBytes(Path.Combine(args[0], "record.bin"));
        var formatter = new BinaryFormatter();
        var record = (PlayerData)formatter.Deserialize(new MemoryStream(file));

        var output = new MemoryStream();
        var input = new MemoryStream(file, false);
        long sink = 0;
        Action encode = () => { output.SetLength(0); formatter.Serialize(output, record); sink += output.Length; };
        Action decode = () => { input.Position = 0; sink += ((PlayerData)formatter.Deserialize(input)).mealNumb; };
        Time(Math.Max(1, saves / 4), encode); // let the JIT settle first
        Console.WriteLine("save_encode " + Time(saves, encode).ToString("R", System.Globalization.CultureInfo.InvariantCulture));
        Time(Math.Max(1, saves / 4), decode);
        Console.WriteLine("save_decode " + Time(saves, decode).ToString("R", System.Globalization.CultureInfo.InvariantCulture));

        output.SetLength(0);
        formatter.Serialize(output, record);
        Console.WriteLine("same_bytes " + (output.ToArray().SequenceEqual(file) ? "yes" : "no"));
        if (sink == 42)
            Console.Error.WriteLine("sink");
        return 0;
    }
}
