// The reference side of the save-format peer test: .NET's BinaryFormatter (as Mono
// ships it) reads our files and writes its own. Build it as MunchSquad.exe so its
// library name is the game's.
//
//   mono MunchSquad.exe read FILE            prints every field of the record as JSON
//   mono MunchSquad.exe write FIXTURE FILE   writes one of the fixtures below
//
// The fixtures are mirrored in tests/nrbf_peer/PeerFixtures.cpp; keep the two in step.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable]
public class Category {
    public List<int> itemsOwned;
}

[Serializable]
public class Character {
    public int[] itemsInUse;
}

[Serializable]
public class PlayerData {
    public int zoneNumber = 1;
    public int mealNumb = 1;
    public DateTime lastTime;
    public int ascentionNumb;
    public float ascensionBonus = 1f;
    public int tutorialNumb = 1;
    public int farthesLocation = 1;
    public int lastStorrySeen;
    public float coins;
    public int coinsDecimals;
    public int jewls;
    public int tapLevel;
    public int[] petsLevels;
    public bool[] trainedPets;
    public int currentSquad = 2;
    public int favoritePet;
    public int favoriteBestie;
    public int[] bestiesLevels;
    public int failedMegaMeal;
    public bool firstMegaMealReach;
    public bool vibrations = true;
    public bool sound = true;
    public bool music = true;
    public bool personalizeAds;
    public int personalizeAdCycle;
    public DateTime personalizeAdLastTimeShown;
    public Category[] categories;
    public Character[] charactersCustoms;
    public DateTime lastTimePromotionCreated;
    public int[] promoBudleItemsSelected;
    public bool promotionBought;
    public int promoBundlePrice;
    public int discountPercent;
    public DateTime[] boostsCooldownsStarts;
    public int[] boostCosts;
    public bool[] boostsActivated;
    public int[] boostSecondsLeft;
    public DateTime boostOnExit;
    public DateTime lastTimeRateUs;
    public int retention;
    public bool rateUsNow;
    public bool rateUsSkipped;
    public int ascendAfterMM = 8;
    public bool ascendReward;
}

public static class NrbfPeer {
    static DateTime Local(long ticks) { return new DateTime(ticks, DateTimeKind.Local); }

    static Category Owning(params int[] items)
    {
        // Add one at a time, as the game does, so capacity and version match its lists.
        var c = new Category { itemsOwned = new List<int>() };
        foreach (int i in items) c.itemsOwned.Add(i);
        return c;
    }

    static Character Wearing(params int[] items) { return new Character { itemsInUse = items }; }

    // Every field away from its default.
    static PlayerData Sample()
    {
        var p = new PlayerData();
        p.zoneNumber = 7;
        p.mealNumb = 312;
        p.lastTime = Local(638400000000000000L + 1234567L); // with milliseconds and sub-millisecond ticks
        p.ascentionNumb = 3;
        p.ascensionBonus = 1.6f;
        p.tutorialNumb = 9;
        p.farthesLocation = 11;
        p.lastStorrySeen = 6;
        p.coins = 123.456f;
        p.coinsDecimals = 4;
        p.jewls = 1250;
        p.tapLevel = 77;
        p.petsLevels = new int[25];
        for (int i = 0; i < 25; i++) p.petsLevels[i] = (i * 7) % 50;
        p.trainedPets = new bool[25];
        p.trainedPets[0] = true; p.trainedPets[3] = true; p.trainedPets[24] = true;
        p.currentSquad = 4;
        p.favoritePet = 12;
        p.favoriteBestie = 1;
        p.bestiesLevels = new int[] { 5, 9 };
        p.failedMegaMeal = 2;
        p.firstMegaMealReach = true;
        p.vibrations = false;
        p.sound = false;
        p.music = false;
        p.personalizeAds = true;
        p.personalizeAdCycle = 3;
        p.personalizeAdLastTimeShown = Local(638300000000000000L + 9990000L);
        p.categories = new Category[] { Owning(0, 5, 2), Owning(0, 14, 3, 4, 8), Owning(0, 13), Owning(0, 1, 2, 3, 4, 5, 6, 7, 8) };
        p.charactersCustoms = new Character[] { Wearing(5, 14, 13, 0), Wearing(2, 3, 0, 1), Wearing(0, 0, 0, 0), Wearing(1, 4, 0, 8), Wearing(2, 8, 13, 7) };
        p.lastTimePromotionCreated = Local(638390000000000000L + 5550000L);
        p.promoBudleItemsSelected = new int[] { 3, 17, 22 };
        p.promotionBought = true;
        p.promoBundlePrice = 450;
        p.discountPercent = 60;
        p.boostsCooldownsStarts = new DateTime[] { Local(638399990000000000L + 10000L), new DateTime(0), Local(638399999000000000L + 7770000L) };
        p.boostCosts = new int[] { 25, 50, 75 };
        p.boostsActivated = new bool[] { true, false, true };
        p.boostSecondsLeft = new int[] { 120, 0, 37 };
        p.boostOnExit = Local(638400000000000000L + 4440000L);
        p.lastTimeRateUs = new DateTime(638000000000000000L, DateTimeKind.Utc);
        p.retention = 14;
        p.rateUsNow = true;
        p.rateUsSkipped = true;
        p.ascendAfterMM = 11;
        p.ascendReward = true;
        return p;
    }

    // A record the game has just created: nothing completed yet, so every array is null.
    static PlayerData Fresh() { return new PlayerData(); }

    // An older file: some arrays missing, gaps in the object arrays.
    static PlayerData Sparse()
    {
        var p = new PlayerData();
        p.zoneNumber = 5;
        p.petsLevels = new int[] { 1, 2, 3 };
        p.categories = new Category[] { Owning(0), null, null, null, new Category(), null };
        p.charactersCustoms = new Character[300];
        p.charactersCustoms[1] = Wearing(1, 2, 3, 4);
        p.charactersCustoms[299] = new Character();
        p.boostsCooldownsStarts = new DateTime[] { new DateTime(0) };
        p.lastTime = new DateTime(DateTime.MaxValue.Ticks, DateTimeKind.Local);
        return p;
    }

    // As the closet leaves a record: items bought one by one and in bundles (a bundle
    // item bought again is listed twice), every member dressed, one wearer per item.
    static PlayerData Dressed()
    {
        var p = new PlayerData();
        p.zoneNumber = 3;
        p.mealNumb = 117;
        p.jewls = 4;
        p.currentSquad = 0;
        p.bestiesLevels = new int[] { 1, 1 };
        p.categories = new Category[] { Owning(0, 5, 1, 6, 11, 3, 3, 9, 2, 7), Owning(0, 14, 3, 5, 12, 1, 2, 7, 9, 10, 13, 15, 6, 8, 11, 4, 14),
            Owning(0, 13, 5, 1, 2), Owning(0, 2, 5) };
        p.charactersCustoms = new Character[] { Wearing(6, 3, 5, 2), Wearing(11, 14, 13, 0), Wearing(0, 5, 1, 5), Wearing(5, 12, 0, 0), Wearing(3, 0, 2, 0) };
        p.lastTimePromotionCreated = Local(639000000000000000L + 8640000000L);
        p.promoBudleItemsSelected = new int[] { 3, 11, 2 };
        p.promotionBought = true;
        p.promoBundlePrice = 284;
        p.discountPercent = 15;
        return p;
    }

    static PlayerData Fixture(string name)
    {
        switch (name) {
        case "dressed": return Dressed();
        case "sample": return Sample();
        case "fresh": return Fresh();
        case "sparse": return Sparse();
        }
        throw new ArgumentException("unknown fixture " + name);
    }

    static void Date(StringBuilder s, DateTime d)
    {
        s.Append("{\"ticks\":").Append(d.Ticks.ToString(CultureInfo.InvariantCulture))
         .Append(",\"kind\":").Append((int)d.Kind).Append('}');
    }

    static void Ints(StringBuilder s, IList<int> a)
    {
        if (a == null) { s.Append("null"); return; }
        s.Append('[');
        for (int i = 0; i < a.Count; i++) s.Append(i > 0 ? "," : "").Append(a[i].ToString(CultureInfo.InvariantCulture));
        s.Append(']');
    }

    static void Bools(StringBuilder s, bool[] a)
    {
        if (a == null) { s.Append("null"); return; }
        s.Append('[');
        for (int i = 0; i < a.Length; i++) s.Append(i > 0 ? "," : "").Append(a[i] ? "true" : "false");
        s.Append(']');
    }

    static void Dates(StringBuilder s, DateTime[] a)
    {
        if (a == null) { s.Append("null"); return; }
        s.Append('[');
        for (int i = 0; i < a.Length; i++) { if (i > 0) s.Append(','); Date(s, a[i]); }
        s.Append(']');
    }

    static string Json(PlayerData p)
    {
        var s = new StringBuilder();
        var ci = CultureInfo.InvariantCulture;
        s.Append('{');
        s.Append("\"zoneNumber\":").Append(p.zoneNumber.ToString(ci));
        s.Append(",\"mealNumb\":").Append(p.mealNumb.ToString(ci));
        s.Append(",\"lastTime\":"); Date(s, p.lastTime);
        s.Append(",\"ascentionNumb\":").Append(p.ascentionNumb.ToString(ci));
        s.Append(",\"ascensionBonus\":").Append(p.ascensionBonus.ToString("R", ci));
        s.Append(",\"tutorialNumb\":").Append(p.tutorialNumb.ToString(ci));
        s.Append(",\"farthesLocation\":").Append(p.farthesLocation.ToString(ci));
        s.Append(",\"lastStorrySeen\":").Append(p.lastStorrySeen.ToString(ci));
        s.Append(",\"coins\":").Append(p.coins.ToString("R", ci));
        s.Append(",\"coinsDecimals\":").Append(p.coinsDecimals.ToString(ci));
        s.Append(",\"jewls\":").Append(p.jewls.ToString(ci));
        s.Append(",\"tapLevel\":").Append(p.tapLevel.ToString(ci));
        s.Append(",\"petsLevels\":"); Ints(s, p.petsLevels);
        s.Append(",\"trainedPets\":"); Bools(s, p.trainedPets);
        s.Append(",\"currentSquad\":").Append(p.currentSquad.ToString(ci));
        s.Append(",\"favoritePet\":").Append(p.favoritePet.ToString(ci));
        s.Append(",\"favoriteBestie\":").Append(p.favoriteBestie.ToString(ci));
        s.Append(",\"bestiesLevels\":"); Ints(s, p.bestiesLevels);
        s.Append(",\"failedMegaMeal\":").Append(p.failedMegaMeal.ToString(ci));
        s.Append(",\"firstMegaMealReach\":").Append(p.firstMegaMealReach ? "true" : "false");
        s.Append(",\"vibrations\":").Append(p.vibrations ? "true" : "false");
        s.Append(",\"sound\":").Append(p.sound ? "true" : "false");
        s.Append(",\"music\":").Append(p.music ? "true" : "false");
        s.Append(",\"personalizeAds\":").Append(p.personalizeAds ? "true" : "false");
        s.Append(",\"personalizeAdCycle\":").Append(p.personalizeAdCycle.ToString(ci));
        s.Append(",\"personalizeAdLastTimeShown\":"); Date(s, p.personalizeAdLastTimeShown);
        s.Append(",\"categories\":");
        if (p.categories == null) s.Append("null");
        else {
            s.Append('[');
            for (int i = 0; i < p.categories.Length; i++) {
                if (i > 0) s.Append(',');
                if (p.categories[i] == null) { s.Append("null"); continue; }
                s.Append("{\"itemsOwned\":"); Ints(s, p.categories[i].itemsOwned); s.Append('}');
            }
            s.Append(']');
        }
        s.Append(",\"charactersCustoms\":");
        if (p.charactersCustoms == null) s.Append("null");
        else {
            s.Append('[');
            for (int i = 0; i < p.charactersCustoms.Length; i++) {
                if (i > 0) s.Append(',');
                if (p.charactersCustoms[i] == null) { s.Append("null"); continue; }
                s.Append("{\"itemsInUse\":"); Ints(s, p.charactersCustoms[i].itemsInUse); s.Append('}');
            }
            s.Append(']');
        }
        s.Append(",\"lastTimePromotionCreated\":"); Date(s, p.lastTimePromotionCreated);
        s.Append(",\"promoBudleItemsSelected\":"); Ints(s, p.promoBudleItemsSelected);
        s.Append(",\"promotionBought\":").Append(p.promotionBought ? "true" : "false");
        s.Append(",\"promoBundlePrice\":").Append(p.promoBundlePrice.ToString(ci));
        s.Append(",\"discountPercent\":").Append(p.discountPercent.ToString(ci));
        s.Append(",\"boostsCooldownsStarts\":"); Dates(s, p.boostsCooldownsStarts);
        s.Append(",\"boostCosts\":"); Ints(s, p.boostCosts);
        s.Append(",\"boostsActivated\":"); Bools(s, p.boostsActivated);
        s.Append(",\"boostSecondsLeft\":"); Ints(s, p.boostSecondsLeft);
        s.Append(",\"boostOnExit\":"); Date(s, p.boostOnExit);
        s.Append(",\"lastTimeRateUs\":"); Date(s, p.lastTimeRateUs);
        s.Append(",\"retention\":").Append(p.retention.ToString(ci));
        s.Append(",\"rateUsNow\":").Append(p.rateUsNow ? "true" : "false");
        s.Append(",\"rateUsSkipped\":").Append(p.rateUsSkipped ? "true" : "false");
        s.Append(",\"ascendAfterMM\":").Append(p.ascendAfterMM.ToString(ci));
        s.Append(",\"ascendReward\":").Append(p.ascendReward ? "true" : "false");
        s.Append('}');
        return s.ToString();
    }

    public static int Main(string[] args)
    {
        try {
            if (args.Length == 2 && args[0] == "read") {
                using (var f = File.OpenRead(args[1])) {
                    var p = (PlayerData)new BinaryFormatter().Deserialize(f);
                    Console.WriteLine(Json(p));
                }
                return 0;
            }
            if (args.Length == 3 && args[0] == "write") {
                var p = Fixture(args[1]);
                using (var f = File.Create(args[2])) new BinaryFormatter().Serialize(f, p);
                return 0;
            }
        } catch (Exception e) {
            Console.Error.WriteLine(e.ToString());
            return 1;
        }
        Console.Error.WriteLine("usage: MunchSquad.exe read FILE | write sample|fresh|sparse|dressed FILE");
        return 2;
    }
}
